#pragma once
// Fault: a service below the windows reaches into one.
#include "list/Window.h"
