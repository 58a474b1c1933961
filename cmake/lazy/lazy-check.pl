#!/usr/bin/perl
# lazy-check.pl EXECUTABLE LIBRARY...
# Fails when the executable still names one of the lazily opened libraries as
# a load-time dependency: some call into it has no trampoline.
use strict;
use warnings;

my ($executable, @libraries) = @ARGV;
my %lazy;
for my $library (@libraries) {
    open(my $pipe, '-|', 'objdump', '-p', $library) or die "lazy-check: cannot run objdump: $!\n";
    while (<$pipe>) { $lazy{$1} = 1 if /SONAME\s+(\S+)/; }
    close($pipe);
}
open(my $pipe, '-|', 'readelf', '-d', $executable) or die "lazy-check: cannot run readelf: $!\n";
my @loaded;
while (<$pipe>) { push @loaded, $1 if /\(NEEDED\).*\[(.+)\]/ && $lazy{$1}; }
close($pipe);
if (@loaded) {
    print STDERR "$executable still loads at exec: @loaded (a call into them has no lazy import)\n";
    unlink $executable;
    exit 1;
}
exit 0;
