#pragma once
// Fault: a core header that brings in Qt.
#include <QString>
