#pragma once
// Starts the game the options describe and runs it to the end.

#include "app/Options.hpp"

int Run(const Options& options);
