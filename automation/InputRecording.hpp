#pragma once
// Recording and replaying what a run's player did, frame by frame: the seed, each frame's length,
// the pointer and the keys that went down. A replay on the headless backend reaches the same state.
//
// File: JSON lines. First {"seed": N}, then one object per frame:
//   {"f": frame, "dt": seconds, "x": px, "y": px, "down": bool, "keys": [key numbers], "w": px, "h": px,
//    "pointer": "mouse" or "pen"}
// where w and h are the screen's size that frame (absent in older files: the 1080x1920 default) and
// "pointer" the pointer's kind when it is not touch (a mouse drag keeps the block closer to the pointer).

#include <fstream>
#include <istream>
#include <string>
#include <vector>

#include "engine/Engine.hpp"

class InputRecorder {
  public:
    // Starts writing at once; every frame of `engine` is appended until the recorder goes.
    InputRecorder(engine::Engine& engine, const std::string& file, unsigned seed);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;
    bool ok() const { return bool(_out); }
    // Stops recording and closes the file; false when any line could not be written.
    bool Finish();

  private:
    engine::Engine& _engine;
    std::ofstream _out;
    engine::CallbackId _callback = 0;
};

struct RecordedFrame {
    double dt = 1.0 / 60.0;
    float x = 0, y = 0;
    bool down = false;
    std::vector<int> keys;
    int width = 1080, height = 1920;
    engine::PointerKind pointer = engine::PointerKind::Touch;
};

struct Recording {
    unsigned seed = 1;
    std::vector<RecordedFrame> frames;
};

// Throw std::runtime_error naming the file and line for anything malformed.
Recording LoadRecording(const std::string& file);
Recording ParseRecording(std::istream& in, const std::string& file);

// Feeds one recorded frame to a headless engine and runs it.
void ReplayFrame(engine::Engine& engine, const RecordedFrame& frame);
