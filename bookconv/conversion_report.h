// The outcome of a conversion: the report file ErrorLog.txt and the one
// line of text on screen, then a key wait.
#pragma once

// Writes the success form of ErrorLog.txt, shows the success message and
// waits for a key.
void ReportSuccess();
// Writes the legend and one line per numbered rejection to ErrorLog.txt and
// points the user to it; with nothing to list, reports success instead.
// Then waits for a key.
void ReportErrors();
