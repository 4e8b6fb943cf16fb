#pragma once
// The frame's background pictures, kept loaded once read. Each is kept by its
// full path and read again only when the file there has changed (its size or
// time of writing); a path with no file finds nothing. So every paint still
// shows the pictures found below the current directory of that moment, as if
// it read them afresh, without reading them from the disk at every paint.
#include <windows.h>

#include <map>
#include <string>

class BackgroundPictures {
public:
    BackgroundPictures() = default;
    ~BackgroundPictures();
    BackgroundPictures(const BackgroundPictures&) = delete;
    BackgroundPictures& operator=(const BackgroundPictures&) = delete;

    // The picture in the file at `path`, at its own size (kept here), or null
    // when no picture can be loaded from there now.
    HBITMAP Find(const std::string& path);

private:
    struct Picture {
        HBITMAP bitmap = nullptr;
        ULARGE_INTEGER size{};
        FILETIME written{};
    };
    std::map<std::string, Picture> m_pictures;
};

// Draws `picture` stretched to the rectangle, as the picture loaded at that
// size would look, and leaves that rectangle out of what is painted next on
// the device context. False, drawing nothing, without a picture or room.
bool DrawPicture(HDC dc, HBITMAP picture, int x, int y, int width, int height);
