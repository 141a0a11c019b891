#!/usr/bin/perl
# SPDX-License-Identifier: MIT
# Draws the desktop's icons from the icon's text source, the same grid that
# make_icon.pl turns into the window's icon.
#
#   perl make_desktop_icon.pl app_icon.txt SIZE OUTPUT.png   SIZE x SIZE, RGBA
#   perl make_desktop_icon.pl app_icon.txt svg OUTPUT.svg    the scalable icon
#
# The icon is pixel art, so every size is drawn crisp: each pixel of a PNG is
# exactly one cell of the grid, or exactly one 2x2 block of cells, never a
# blend or a fraction of cells.
# - 32, 64, 128, 256: the grid enlarged by a whole factor (1x, 2x, 4x, 8x).
# - 16: each pixel is one 2x2 block, black when any of its four cells is
#   black. Every stroke of the grid is one cell wide, so keeping one cell of
#   each block (a plain reduction) would drop half the strokes and break the
#   rest into dots; letting black win keeps every stroke, and keeps each one
#   connected, at the price of bolder lines.
# - 48 and 24 are no whole multiple of the grid: scaling by 1.5 or 0.75 would
#   make one cell 1 pixel wide and its neighbour 2 (or merge cells unevenly),
#   so that strokes of the same width come out uneven. Instead they hold the
#   largest whole picture that fits, centred on a transparent margin: the
#   32x32 grid at 1x in 48 (8 pixels each side), the 16x16 picture in 24 (4
#   pixels each side).
# The SVG is the grid itself, one unit a cell, each run of black cells in a
# row one rectangle over the grey square, drawn with crisp edges.
use strict;
use warnings;
use Compress::Zlib qw(compress crc32);
use FindBin;
use lib $FindBin::Bin;
use IconGrid qw(read_grid $GRID_SIZE);

my %rgba_of = ('#' => pack('C4', 0, 0, 0, 255), '.' => pack('C4', 192, 192, 192, 255));
my $clear = pack('C4', 0, 0, 0, 0);

die "usage: $0 SOURCE.txt SIZE|svg OUTPUT\n" unless @ARGV == 3;
my ($source, $size, $output) = @ARGV;
my @grid = read_grid($source);

# The picture that fills a square of `size` pixels: the grid enlarged by a
# whole factor, or halved; rows of characters.
sub picture_for {
  my ($size) = @_;
  return enlarged(int($size / $GRID_SIZE)) if $size >= $GRID_SIZE;
  return halved() if $size >= $GRID_SIZE / 2;
  die "$size: the icon is drawn no smaller than " . ($GRID_SIZE / 2) . " pixels\n";
}

sub enlarged {
  my ($factor) = @_;
  my @rows;
  for my $row (@grid) {
    my @wide = map { ($_) x $factor } @$row;
    push @rows, [@wide] for 1 .. $factor;
  }
  return @rows;
}

sub halved {
  my @rows;
  for (my $y = 0; $y < $GRID_SIZE; $y += 2) {
    my @row;
    for (my $x = 0; $x < $GRID_SIZE; $x += 2) {
      my $block = join('', map { @{$grid[$_]}[$x, $x + 1] } $y, $y + 1);
      push @row, $block =~ /#/ ? '#' : '.';
    }
    push @rows, \@row;
  }
  return @rows;
}

# The picture centred in the square; each row as RGBA bytes.
sub pixel_rows {
  my ($size) = @_;
  my @picture = picture_for($size);
  my $margin = $size - @picture;
  die "$size: the picture of " . @picture . " pixels cannot be centred\n" if $margin % 2;
  my $side = $clear x ($margin / 2);
  my @rows = ($clear x $size) x ($margin / 2);
  push @rows, $side . join('', map { $rgba_of{$_} } @$_) . $side for @picture;
  push @rows, ($clear x $size) x ($margin / 2);
  return @rows;
}

sub png_chunk {
  my ($type, $data) = @_;
  return pack('N', length($data)) . $type . $data . pack('N', crc32($type . $data));
}

# 8-bit RGBA, no interlace; every row with filter type 0 (none).
sub png {
  my ($size) = @_;
  my $header = pack('NNCCCCC', $size, $size, 8, 6, 0, 0, 0);
  my $image = join('', map { "\0" . $_ } pixel_rows($size));
  return "\x89PNG\r\n\x1a\n" . png_chunk('IHDR', $header) .
         png_chunk('IDAT', compress($image, 9)) . png_chunk('IEND', '');
}

sub svg {
  my $n = $GRID_SIZE;
  my @rects;
  for my $y (0 .. $n - 1) {
    my $line = join('', @{$grid[$y]});
    while ($line =~ /(#+)/g) {
      my $x = pos($line) - length($1);
      push @rects, sprintf('    <rect x="%d" y="%d" width="%d" height="1"/>', $x, $y, length($1));
    }
  }
  return join("\n",
    '<?xml version="1.0" encoding="UTF-8"?>',
    qq(<svg xmlns="http://www.w3.org/2000/svg" width="$n" height="$n" viewBox="0 0 $n $n") .
      ' shape-rendering="crispEdges">',
    qq(  <rect width="$n" height="$n" fill="#c0c0c0"/>),
    '  <g fill="#000000">', @rects, '  </g>', '</svg>', '');
}

my $bytes;
if ($size eq 'svg') {
  $bytes = svg();
} elsif ($size =~ /^[1-9][0-9]*\z/) {
  $bytes = png($size);
} else {
  die "$size: SIZE must be a number of pixels or svg\n";
}

# Written whole under a temporary name, then renamed: never half a file.
my $partial = "$output.partial";
open(my $out, '>:raw', $partial) or die "$partial: $!\n";
print $out $bytes or die "$partial: $!\n";
close($out) or die "$partial: $!\n";
rename($partial, $output) or die "$output: $!\n";
