/*
 * Reads the process environment through std::getenv, answering null for a null name.
 */
#include "KelGetEnv.h"

#include <cstdlib>

const char* KelGetEnv(const char* name) { return name ? std::getenv(name) : nullptr; }
