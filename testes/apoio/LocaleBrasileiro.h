#pragma once
// The Brazilian settings of a user's desktop (the locale pt_BR.UTF-8, with its decimal comma),
// for tests of how the program meets them: the machine's own locale when it has one, else one
// compiled with localedef (Debian's package locales) into a folder of the test's own, which
// $LOCPATH then names for the process and the programs it starts.

inline constexpr const char* kLocaleBrasileiro = "pt_BR.UTF-8";

// True when this process can take kLocaleBrasileiro with setlocale; prepared once.
bool PrepararLocaleBrasileiro();
