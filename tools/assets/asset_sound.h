// The game's sound cues, synthesised as mono samples in -1..1.
#pragma once
#include <vector>

constexpr int SOUND_RATE = 44100;

std::vector<float> SynthesisePut();        // a disc put on the board: a short wooden click
std::vector<float> SynthesiseTakeBack();   // two soft notes falling
std::vector<float> SynthesiseRedo();       // the same two notes rising
