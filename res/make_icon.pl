#!/usr/bin/perl
# SPDX-License-Identifier: MIT
# Turns the icon's text source into a Windows .ico file.
#
#   perl make_icon.pl app_icon.txt app.ico
#
# The source is the 32x32 grid that IconGrid.pm reads: '#' is black and '.'
# is light grey (192,192,192). The result holds one 32x32 image, 4 bits per
# pixel over the standard 16-colour palette, with an all-zero AND mask (fully
# opaque).
use strict;
use warnings;
use FindBin;
use lib $FindBin::Bin;
use IconGrid qw(read_grid $GRID_SIZE);

my $size = $GRID_SIZE;
my %index_of = ('#' => 0, '.' => 7);  # palette indices: black, light grey

# The standard 16-colour palette, as RGB.
my @palette = (
  0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
  0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
);

die "usage: $0 SOURCE.txt OUTPUT.ico\n" unless @ARGV == 2;
my ($source, $output) = @ARGV;

# Rows bottom-up, two pixels a byte (high nibble first); 16 bytes a row, so
# no padding is needed.
sub xor_bits {
  my @rows = @_;
  my $bits = '';
  for my $row (reverse @rows) {
    for (my $x = 0; $x < $size; $x += 2) {
      $bits .= pack('C', ($row->[$x] << 4) | $row->[$x + 1]);
    }
  }
  return $bits;
}

my @rows = map { [map { $index_of{$_} } @$_] } read_grid($source);
my $xor = xor_bits(@rows);
my $and = "\0" x ($size * $size / 8);  # 4 bytes a row: already DWORD-aligned
my $colours = join('', map { pack('CCCC', $_ & 0xFF, ($_ >> 8) & 0xFF, $_ >> 16, 0) } @palette);
# BITMAPINFOHEADER: the height counts the XOR and the AND bitmaps together.
my $header = pack('VllvvVVllVV', 40, $size, 2 * $size, 1, 4, 0, length($xor) + length($and),
                  0, 0, 0, 0);
my $image = $header . $colours . $xor . $and;

# ICONDIR, then one ICONDIRENTRY, then the image.
my $dir = pack('vvv', 0, 1, 1);
my $entry = pack('CCCCvvVV', $size, $size, 16, 0, 1, 4, length($image), 6 + 16);

open(my $out, '>:raw', $output) or die "$output: $!\n";
print $out $dir, $entry, $image or die "$output: $!\n";
close($out) or die "$output: $!\n";
