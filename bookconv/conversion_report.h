// The outcome of a conversion: the report file ErrorLog.txt and the one
// line of text on screen, then a key wait.
#pragma once

// Writes the success form of ErrorLog.txt, shows the success message and
// waits for a key.
void ReportSuccess();
// Writes the legend and one line per record left out of the book to
// ErrorLog.txt, by its error number or as 他 when it has none, points the
// user to it and waits for a key.
void ReportErrors();
