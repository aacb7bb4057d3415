// Fault: imaging reaches up into a window.
#include "list/Window.h"
#include "model/Record.h"
