#pragma once
// The top layer: may be included by nothing below it.
