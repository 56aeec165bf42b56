// Take-back and redo: the snapshot saved at every move, and its restoring.
#pragma once

void SaveTakeBackSnapshot();
void TakeBack();
void Redo();
