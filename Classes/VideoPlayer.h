#pragma once
// A video player of the shell: loads a movie asset, becomes ready once both its item and its asset
// are, and plays into a view or decodes into textures; frames follow the player's clock, seeks land
// on whole seconds, the volume is set on every audio track. Errors are printed with a category.
// Main thread only; loading completes on the main queue.

#include <cstdint>
#include <optional>
#include <string>

#include "Classes/CVTextureCache.h"
#include "platform/ios/MovieAsset.h"
#include "platform/ios/MoviePlayerController.h"
#include "platform/ios/Views.h"

class VideoPlayerDelegate {
  public:
    virtual ~VideoPlayerDelegate() = default;
    virtual void onPlayerReady() = 0;
    virtual void onPlayerDidFinishPlayingVideo() = 0;
};

class VideoPlayer;

// A view that shows a player.
class VideoPlayerView : public ios::View {
  public:
    using ios::View::View;
    ~VideoPlayerView() override { m_Player = nullptr; }
    VideoPlayer* player() const { return m_Player; }
    void setPlayer(VideoPlayer* player) { m_Player = player; }

  private:
    VideoPlayer* m_Player = nullptr;
};

class VideoPlayer {
  public:
    VideoPlayer() = default;
    ~VideoPlayer() { unloadPlayer(); }
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    static bool CanPlayToTexture(const ios::MovieURL& url) { return url.isFile; }

    VideoPlayerDelegate* delegate = nullptr;

    // Starts loading; the asset is examined on a later turn of the main queue. False only for an empty URL.
    bool loadVideo(const ios::MovieURL& url);
    bool playToView(VideoPlayerView* view);
    bool playToTexture();
    bool isPlaying() const { return readyToPlay() && m_Rate != 0; }
    void pause();
    void resume();
    void rewind() { seekToTimestamp(0); }
    void seekTo(float seconds);  // to whole seconds
    void seekToTimestamp(double seconds);
    bool setAudioVolume(float volume);
    void unloadPlayer();
    bool readyToPlay() const { return m_PlayerReady; }
    ios::Size videoSize() const { return m_VideoSize; }
    double duration() const { return m_Duration; }
    double durationSeconds() const { return m_Duration > 0 ? m_Duration : 0; }

    // Error printing: "[category]Error: text" and, when given, the failure reason on a line of its own.
    static void reportError(const std::string& description, const std::string& failureReason, const char* category);
    static void reportErrorWithString(const std::string& text, const char* category);

    // The player's clock and the end of the item (what the platform's player does on its own).
    double currentTime() const { return m_CurTime; }
    void advanceTime(double seconds);
    float rate() const { return m_Rate; }
    const std::vector<float>& audioTrackVolumes() const { return m_TrackVolumes; }
    bool readerReading() const { return m_ReaderReading; }
    // The frame the texture path shows now (-1 before the first), following the player's time.
    int32_t currentFrameIndex();
    // Once a frame while playing to a texture: the texture of the current frame, sampled through the
    // video texture cache when the frame changes (0 without a reader or once every frame is read).
    uintptr_t curFrameTexture();

  private:
    void prepareAsset(uint64_t generation);
    bool prepareReader();
    bool play(VideoPlayerView* view);

    ios::MovieURL m_URL;
    std::optional<ios::MovieAsset> m_Asset;
    VideoPlayerView* m_View = nullptr;
    std::vector<float> m_TrackVolumes;
    double m_Duration = 0;
    double m_CurTime = 0;   // the player's clock
    double m_SeenTime = 0;  // the clock when the texture path last looked
    double m_CurFrameTimestamp = 0;
    double m_LastFrameTimestamp = 0;
    int32_t m_NextFrame = 0;
    int32_t m_CurFrame = -1;
    ios::Size m_VideoSize;
    float m_Rate = 0;
    bool m_ReaderReading = false;
    bool m_HasReader = false;
    CMVideoSampling m_VideoSampling = {};
    bool m_PlayerReady = false;
    bool m_AssetReady = false;
    bool m_ItemReady = false;
    uint64_t m_Generation = 0;
};
