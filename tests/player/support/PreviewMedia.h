#pragma once
// Media for the player tests, made once per scratch folder with the ffmpeg tool. Their pictures
// show their own index: ten vertical bars, bar i white when bit i of the index is set, else
// black, so that the picture on show tells which one it is even after lossy coding.

#include "player/PlayerSurface.h"

#include <string>

namespace fwtest {

constexpr int kIndexedWidth = 160;
constexpr int kIndexedHeight = 120;
constexpr int kIndexedRate = 25;     // pictures per second
constexpr int kIndexedGop = 10;      // a key picture every 10

// The ffmpeg input arguments of `seconds` of indexed pictures (size w x h) and of a 440 Hz tone.
std::string IndexedPictures(int seconds, int width = kIndexedWidth, int height = kIndexedHeight);
std::string Tone(int seconds, int sampleRate = 44100);

struct PreviewMedia {
    explicit PreviewMedia(std::string folder) : dir(std::move(folder)) {}
    std::string dir;

    std::string Clip(int seconds = 3) const;            // MPEG-4 pictures + AAC sound, .mp4
    // As Clip, but with a single key picture at the start: a seek to a key picture lands there.
    std::string OneKeyPicture(int seconds = 8) const;
    std::string PicturesOnly(int seconds = 2) const;    // .mp4 without sound
    std::string SoundOnly(int seconds = 2) const;       // .wav
    std::string Mp3(int seconds = 2) const;             // .mp3
    std::string LateStart(int seconds = 2) const;       // MPEG TS whose clock starts at about 30 s
    std::string UnknownLength(int seconds = 2) const;   // raw H.264: no length in the file
    std::string SoundStartsLater() const;               // .mkv: sound from 1.5 s on, pictures from 0, 4 s
    std::string PicturesStartLater() const;            // .mkv: pictures from 1.5 s on, sound from 0, 4 s
    std::string SizeChange() const;
    std::string TurnedQuarter() const;                  // .mp4 whose display matrix turns its pictures a quarter counter-clockwise                     // MPEG TS: 1 s at 160x120, then 1 s at 320x240
    std::string Red(int width, int height) const;      // one second of pure red pictures, .mp4
    std::string Corrupt() const;                        // random bytes named .mp4
    std::string TextFile() const;                       // a text file named .avi
};

// The index shown on `surface` by an indexed picture of 4:3 shape, wherever the player placed
// it; -1 for an empty surface.
int IndexOn(const fw::PlayerSurface& surface);
// The same on the default playback's surface (read under avp_lock); -1 without a surface.
int ShownIndex();
// The index shown by an indexed picture turned a quarter counter-clockwise (its bars lying
// across, bit 0 at the bottom); -1 without a surface.
int ShownIndexTurned();
// The mean of every byte of the surface: 0 for black; -1 without a surface.
double SurfaceBrightness();
// The index an indexed picture written as a BMP file (a snapshot) shows; -1 when it is none.
int BmpIndex(const std::string& path);

} // namespace fwtest
