// The root search; until it is filled in, a turn that searches keeps the seeded scores.
#include "root_search.h"

void SearchRoot() {}
