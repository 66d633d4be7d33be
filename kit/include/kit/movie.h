// The kit's movie playback: KitLoadImage of an Ogg Theora file gives a movie image whose pixels are
// the current frame; these operations play and pause it.
#pragma once

int KitPlayMovie(int h, int type, int loop);
int KitPauseMovie(int h, int reserved);
int KitIsMoviePlaying(int h);
int KitSetMovieVolume(int volume, int h);
