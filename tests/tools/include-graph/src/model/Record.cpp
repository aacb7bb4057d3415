// A core source: its Qt comes through its header.
#include "model/Record.h"

#include <string>
