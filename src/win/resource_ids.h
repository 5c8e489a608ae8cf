// Identifiers of the program's resources (qinghe-taotu.rc).
#pragma once

#define IDI_PROGRAM 101
