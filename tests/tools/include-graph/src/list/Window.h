#pragma once
// Fault: a window reaches up into the shell.
#include "app/Shell.h"
