# SPDX-License-Identifier: MIT
# The icon's text source, read once for every picture drawn from it.
#
# The source is a grid of 32 lines of 32 characters: '#' is black and '.' is
# light grey (192,192,192). Lines that start with ';' are comments, and so are
# blank lines.
package IconGrid;
use strict;
use warnings;
use Exporter 'import';
our @EXPORT_OK = qw(read_grid $GRID_SIZE);

our $GRID_SIZE = 32;

# The rows of the grid, top first, each an array of its characters.
sub read_grid {
  my ($path) = @_;
  open(my $in, '<', $path) or die "$path: $!\n";
  my @rows;
  while (my $line = <$in>) {
    $line =~ s/\r?\n\z//;
    next if $line =~ /^\s*(;|$)/;
    die "$path:$.: expected $GRID_SIZE characters, got " . length($line) . "\n"
      if length($line) != $GRID_SIZE;
    die "$path:$.: only '#' and '.' may be used\n" if $line =~ /[^#.]/;
    push @rows, [split //, $line];
  }
  close($in);
  die "$path: expected $GRID_SIZE rows, got " . scalar(@rows) . "\n" if @rows != $GRID_SIZE;
  return @rows;
}

1;
