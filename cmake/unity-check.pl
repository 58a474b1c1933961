#!/usr/bin/perl
# Guards unity builds, where a target's sources are compiled together in
# batches. Fails (and names the files) when sources of one target would see
# each other's private parts:
#   - a file-local name (in an anonymous namespace, or `static` at namespace
#     scope) defined in more than one source: same-signature functions break
#     the batch, but different overloads would be picked silently;
#   - a macro #defined in a source and not #undef'd before its end;
#   - a `using namespace` at namespace scope of a source (literals excepted).
# The check covers the whole target, not one batch, so a collision fails the
# same way whichever batch a file falls into as files are added.
#   unity-check.pl STAMP TARGET SOURCE...
use strict;
use warnings;

my ($stamp, $target, @files) = @ARGV;
die "usage: unity-check.pl STAMP TARGET SOURCE...\n" unless defined $target;

my %owners; # name -> { file -> line }
my @errors;

for my $file (@files) {
    next unless $file =~ /\.(?:cpp|cc|cxx|c)$/;
    open my $fh, '<', $file or die "unity-check: cannot read $file: $!\n";
    my $text = do { local $/; <$fh> };
    close $fh;
    check_file($file, $text);
}

for my $name (sort keys %owners) {
    my @where = sort keys %{ $owners{$name} };
    next if @where < 2;
    push @errors, "file-local name `$name` is defined in " . scalar(@where) . " sources of $target: "
        . join(', ', map { "$_:$owners{$name}{$_}" } @where);
}

if (@errors) {
    print STDERR "unity build check failed for $target (rename the file-local names, or #undef the macro):\n";
    print STDERR "  $_\n" for @errors;
    exit 1;
}
if ($stamp ne '-') {
    open my $out, '>', $stamp or die "unity-check: cannot write $stamp: $!\n";
    close $out;
}
exit 0;

sub check_file {
    my ($file, $text) = @_;
    # Comments and literals first, so braces and quotes in them do not count.
    my $code = strip($text);

    # Preprocessor lines: macros must not outlive their file.
    my %open;
    my $line = 0;
    my @lines = split /\n/, $code, -1;
    for (my $i = 0; $i < @lines; ++$i) {
        my $l = $lines[$i];
        if ($l =~ /^\s*#/) {
            my $directive = $l;
            my $j = $i;
            while ($lines[$j] =~ /\\\s*$/ && $j + 1 < @lines) { ++$j; $directive .= $lines[$j]; }
            if ($directive =~ /^\s*#\s*define\s+(\w+)/) { $open{$1} //= $i + 1; }
            elsif ($directive =~ /^\s*#\s*undef\s+(\w+)/) { delete $open{$1}; }
            # Blank the directive (keeping line numbers) so it is not parsed as code.
            $lines[$_] = '' for $i .. $j;
            $i = $j;
        }
    }
    for my $macro (sort keys %open) {
        push @errors, "$file:$open{$macro}: macro `$macro` is not #undef'd at the end of the file";
    }

    my @tokens; # [text, line]
    for my $n (0 .. $#lines) {
        for my $t ($lines[$n] =~ /(::|[A-Za-z_]\w*|\d[\w.']*|\S)/g) { push @tokens, [$t, $n + 1]; }
    }

    my @scopes;    # 'ns', 'anon' or 'other'
    my @statement; # tokens of the declaration being read at namespace scope
    my %seen;
    for (my $k = 0; $k < @tokens; ++$k) {
        my $t = $tokens[$k][0];
        my $atNamespaceScope = !grep { $_ eq 'other' } @scopes;
        if ($t eq '{') {
            my $kind = 'other';
            if ($atNamespaceScope) {
                my @s = map { $_->[0] } strip_macro_calls(@statement);
                shift @s while @s && ($s[0] eq 'inline' || $s[0] eq 'export');
                if (@s && $s[0] eq 'namespace') {
                    $kind = @s == 1 ? 'anon' : 'ns';
                } elsif (@s == 1 && $s[0] eq 'extern') { # extern "C" {
                    $kind = 'ns';
                } else {
                    declaration($file, \@statement, \@scopes, \%seen);
                }
                @statement = ();
            }
            push @scopes, $kind;
        } elsif ($t eq '}') {
            pop @scopes;
            @statement = () if !grep { $_ eq 'other' } @scopes;
        } elsif ($atNamespaceScope) {
            if ($t eq ';') {
                declaration($file, \@statement, \@scopes, \%seen);
                @statement = ();
            } else {
                push @statement, $tokens[$k];
            }
        }
    }
}

# Records the name a namespace-scope declaration introduces when it is local
# to its file.
sub declaration {
    my ($file, $statement, $scopes, $seen) = @_;
    my @s = strip_macro_calls(@$statement);
    return unless @s;
    my @words = map { $_->[0] } @s;
    my $inAnonymous = grep { $_ eq 'anon' } @$scopes;

    if ($words[0] eq 'using' && @words > 1 && $words[1] eq 'namespace') {
        my $target = join '', @words[2 .. $#words];
        push @errors, "$file:$s[0][1]: `using namespace $target` at namespace scope leaks into the next sources of a unity batch"
            unless $target =~ /literals$/;
        return;
    }

    # Skip attributes and a template head.
    my $i = 0;
    while ($i < @words) {
        if ($words[$i] eq '[' && $i + 1 < @words && $words[$i + 1] eq '[') {
            my $depth = 0;
            for (; $i < @words; ++$i) {
                ++$depth if $words[$i] eq '[';
                --$depth if $words[$i] eq ']';
                last if $depth == 0;
            }
            ++$i;
        } elsif ($words[$i] eq 'template' && $i + 1 < @words && $words[$i + 1] eq '<') {
            my $depth = 0;
            for (++$i; $i < @words; ++$i) {
                ++$depth if $words[$i] eq '<';
                --$depth if $words[$i] eq '>';
                last if $depth == 0;
            }
            ++$i;
        } else {
            last;
        }
    }
    return if $i >= @words;
    my @rest = @s[$i .. $#s];
    my @w = map { $_->[0] } @rest;
    return if grep { $_ eq 'friend' || $_ eq 'extern' || $_ eq 'operator' } @w;
    my $static = grep { $_ eq 'static' } @w;
    return unless $inAnonymous || $static;

    # Aliases may be declared again for the same type or namespace, and fail
    # loudly for another one: no silent change.
    return if $w[0] eq 'namespace' || $w[0] eq 'using' || $w[0] eq 'typedef' || $w[0] eq 'static_assert';

    my ($name, $line);
    if ($w[0] =~ /^(?:class|struct|union|enum)$/) {
        my $j = 1;
        ++$j if $w[0] eq 'enum' && $j < @w && ($w[$j] eq 'class' || $w[$j] eq 'struct');
        if ($j < @w && $w[$j] eq '[') { # attributes on the type
            my $depth = 0;
            for (; $j < @w; ++$j) { ++$depth if $w[$j] eq '['; --$depth if $w[$j] eq ']'; last if $depth == 0; }
            ++$j;
        }
        return unless $j < @w && $w[$j] =~ /^[A-Za-z_]\w*$/;
        ($name, $line) = ($w[$j], $rest[$j][1]);
    } else {
        # A function or a variable: the name stands before the first "(",
        # "=", "[" or "{" outside template arguments.
        my $angle = 0;
        my $end = scalar @w;
        for my $j (0 .. $#w) {
            my $x = $w[$j];
            if ($x eq '<') { ++$angle; next; }
            if ($x eq '>') { --$angle if $angle > 0; next; }
            next if $angle > 0;
            if ($x eq '(' || $x eq '=' || $x eq '[' || $x eq ':') { $end = $j; last; }
        }
        my $j = $end - 1;
        return if $j < 0 || $w[$j] !~ /^[A-Za-z_]\w*$/;
        return if $j > 0 && $w[$j - 1] eq '::'; # defines a member or a declared function
        ($name, $line) = ($w[$j], $rest[$j][1]);
        # More declarators of a variable: `constexpr int a = 1, b = 2;`.
        if ($end < @w && $w[$end] ne '(') {
            my $depth = 0;
            for my $k ($end .. $#w - 1) {
                my $x = $w[$k];
                if ($x eq '(' || $x eq '[' || $x eq '{' || $x eq '<') { ++$depth; next; }
                if ($x eq ')' || $x eq ']' || $x eq '}' || $x eq '>') { --$depth if $depth > 0; next; }
                next unless $depth == 0 && $x eq ',';
                my $m = $k + 1;
                ++$m while $m < @w && ($w[$m] eq '*' || $w[$m] eq '&');
                next unless $m < @w && $w[$m] =~ /^[A-Za-z_]\w*$/;
                record($file, $seen, $w[$m], $rest[$m][1]);
            }
        }
    }
    record($file, $seen, $name, $line);
}

sub record {
    my ($file, $seen, $name, $line) = @_;
    return if $name =~ /^(?:const|constexpr|static|inline|int|bool|void|auto|char|double|float|long|unsigned)$/;
    return if $seen->{$name}++;
    $owners{$name}{$file} = $line;
}

# Drops leading macro calls that end without a semicolon (QV_REGISTER_CLASS(...),
# TEST(...)) from a statement's tokens.
sub strip_macro_calls {
    my @s = @_;
    while (@s >= 2 && $s[0][0] =~ /^[A-Z][A-Z0-9_]*$/ && $s[1][0] eq '(') {
        my $depth = 0;
        my $i = 1;
        for (; $i < @s; ++$i) {
            ++$depth if $s[$i][0] eq '(';
            --$depth if $s[$i][0] eq ')';
            last if $depth == 0;
        }
        splice @s, 0, $i + 1;
    }
    return @s;
}

# Blanks comments, string and character literals, keeping line breaks.
sub strip {
    my ($text) = @_;
    my $out = '';
    my $n = length $text;
    my $i = 0;
    while ($i < $n) {
        my $c = substr($text, $i, 1);
        my $two = substr($text, $i, 2);
        if ($two eq '//') {
            my $end = index($text, "\n", $i);
            $end = $n if $end < 0;
            # A comment continued with a backslash runs on; rare enough to ignore.
            $i = $end;
        } elsif ($two eq '/*') {
            my $end = index($text, '*/', $i + 2);
            $end = $n - 2 if $end < 0;
            my $body = substr($text, $i, $end + 2 - $i);
            $out .= "\n" x ($body =~ tr/\n//);
            $out .= ' ';
            $i = $end + 2;
        } elsif ($c eq '"' || $c eq "'") {
            # Raw strings: R"delim( ... )delim" (also u8R, LR, ...).
            if ($c eq '"' && substr($text, $i - 1, 1) eq 'R' && word_before($text, $i) =~ /^(?:u8|u|U|L)?R$/) {
                my $open = index($text, '(', $i);
                my $delim = substr($text, $i + 1, $open - $i - 1);
                my $close = index($text, ")$delim\"", $open);
                $close = $n if $close < 0;
                my $body = substr($text, $i, $close + length($delim) + 2 - $i);
                $out .= '""' . ("\n" x ($body =~ tr/\n//));
                $i += length $body;
                next;
            }
            # A quote after a digit is a digit separator (1'000).
            if ($c eq "'" && word_before($text, $i) =~ /^\d/) { $out .= $c; ++$i; next; }
            my $j = $i + 1;
            while ($j < $n) {
                my $d = substr($text, $j, 1);
                if ($d eq '\\') { $j += 2; next; }
                last if $d eq $c || $d eq "\n";
                ++$j;
            }
            $out .= $c . $c;
            $i = $j + 1;
        } else {
            $out .= $c;
            ++$i;
        }
    }
    return $out;
}

# The run of word characters (and digit separators) just before offset $i.
sub word_before {
    my ($text, $i) = @_;
    my $j = $i;
    --$j while $j > 0 && substr($text, $j - 1, 1) =~ /[\w']/;
    return substr($text, $j, $i - $j);
}
