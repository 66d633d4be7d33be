// Movie playback: placeholder until the Theora player lands.
#include "kit_internal.h"

namespace kit {
void MoviePump() {}
void MovieShutdown() {}
}  // namespace kit

namespace kit {
bool MovieIsOggTheora(const unsigned char*, std::size_t) { return false; }
int MovieOpenAsImage(const char*) { return -1; }
void MovieOnImageDeleted(int) {}
}  // namespace kit

// Placeholders of the movie player.
#include "kit/movie.h"
int KitPlayMovie(int, int, int) { return -1; }
int KitPauseMovie(int, int) { return -1; }
int KitIsMoviePlaying(int) { return -1; }
int KitSetMovieVolume(int, int) { return -1; }
