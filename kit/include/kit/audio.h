// The kit's sounds: Ogg Vorbis and WAV, positions in samples of the file's own rate, loop points,
// volumes 0-255 on the curve (v/255)^2.
#pragma once

int KitSetSoundKeepMode(int mode);
int KitLoadSound(const char* path, int voices = 3, int reserved = -1);
int KitPlaySound(int h, int mode, int from_top);
int KitStopSound(int h);
int KitIsSoundPlaying(int h);
int KitSetSoundVolume(int volume, int h);
int KitSetSoundPosition(int pos, int h);
int KitGetSoundPosition(int h);
int KitSetSoundLoopPoint(int pos, int h);
int KitSetSoundLoopStart(int pos, int h);
int KitGetSoundTotalSamples(int h);

constexpr int kKitPlayOnce = 1;
constexpr int kKitPlayLoop = 3;
