#pragma once
// The raw text of an environment variable: null means not set, any text (even empty) means set.
const char* KelGetEnv(const char* name);
