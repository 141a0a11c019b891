// SPDX-License-Identifier: MIT
// The kernel's functions (kernel32 on Windows), with the platform's names,
// signatures and meanings. platform/kernel/ implements them, but for the
// module and resource functions (platform/resources/) and GetCurrentProcess
// (gfx/, beside the object count that GetGuiResources reads).
#pragma once

#include "win32/types.h"

// Handles, the named mutex and the per-thread last error.
HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name);
BOOL WINAPI CloseHandle(HANDLE handle);
DWORD WINAPI GetLastError(void);
void WINAPI SetLastError(DWORD error);
HANDLE WINAPI GetCurrentProcess(void);

// The module and its resources.
HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName);
HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource);
LPVOID WINAPI LockResource(HGLOBAL data);
DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource);

// The program's entry, called by the stand-in's main() with this module's
// instance, no previous instance, an empty command line and SW_SHOWDEFAULT.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
