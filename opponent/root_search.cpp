// The root search; until it is filled in, a turn that searches keeps the seeded scores.
void SearchRoot() {}
