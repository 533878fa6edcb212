/*
 * Runs a movie from loading to its end and picks the frame that belongs to the player's clock.
 * loadVideo queues prepareAsset, which fills in the asset's details and marks the player ready;
 * play refuses to start before that. advanceTime then moves m_CurTime, and on the texture path
 * curFrameTexture asks currentFrameIndex which frame is due and uploads it only when it has
 * changed. Seeking moves the clock and the reading position together, so the two stay in step.
 */
#include "Classes/VideoPlayer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/ios/Application.h"
#include "platform/ios/VideoTextureCache.h"

namespace {
const char* const kVideoItemCannotBePlayed = "Item cannot be played";
}  // namespace

void VideoPlayer::reportError(const std::string& description, const std::string& failureReason, const char* category) {
    std::printf("[%s]Error: %s\n", category, description.c_str());
    std::printf("%s\n", failureReason.c_str());
}

void VideoPlayer::reportErrorWithString(const std::string& text, const char* category) {
    std::printf("[%s]Error: %s\n", category, text.c_str());
}

bool VideoPlayer::loadVideo(const ios::MovieURL& url) {
    if (url.text.empty()) return false;
    m_URL = url;
    // The number is captured by value: two loads before the queue runs take, say, 1 and 2, and the
    // first callback then finds 2 and returns without touching the newer load.
    const uint64_t generation = ++m_Generation;
    // The keys load asynchronously; the asset is prepared on the main queue.
    ios::GetMainRunLoop().DispatchMainAsync([this, generation] { prepareAsset(generation); });
    return true;
}

void VideoPlayer::prepareAsset(uint64_t generation) {
    if (generation != m_Generation) return;  // unloaded or loaded again since
    std::optional<ios::MovieAsset> asset;
    // A URL that is not a file leaves the asset empty, so it ends in the same printed error as an
    // unreadable file, and the delegate is not called.
    if (m_URL.isFile) asset = ios::LoadMovieAssetFile(m_URL.text);
    if (!asset) {
        reportErrorWithString(kVideoItemCannotBePlayed, "prepareAsset");
        return;
    }
    m_Asset = std::move(asset);
    m_TrackVolumes.assign(m_Asset->audioTracks, 1.0f);
    m_CurTime = 0;
    m_Rate = 0;
    m_ItemReady = true;  // the player's current item is the new one
    m_VideoSize = ios::Size{float(m_Asset->width), float(m_Asset->height)};
    m_Duration = m_Asset->DurationSeconds();
    m_AssetReady = true;
    if (m_ItemReady && m_AssetReady) {
        m_PlayerReady = true;
        // Called last, with size, duration and flags set, so the delegate can start playback from
        // inside the callback.
        if (delegate != nullptr) delegate->onPlayerReady();
    }
}

bool VideoPlayer::play(VideoPlayerView* view) {
    if (!m_PlayerReady) return false;
    if (view != nullptr) {
        view->setPlayer(this);
        m_View = view;
    } else {
        prepareReader();
    }
    m_CurFrameTimestamp = m_LastFrameTimestamp = 0;
    m_Rate = 1;
    return true;
}

bool VideoPlayer::playToView(VideoPlayerView* view) { return play(view); }
bool VideoPlayer::playToTexture() { return play(nullptr); }

// Puts reading back to the first frame with a freshly initialised sampling; the clock itself is
// left alone.
bool VideoPlayer::prepareReader() {
    if (!m_PlayerReady) return false;
    m_ReaderReading = false;
    if (!m_URL.isFile) {
        reportErrorWithString("non-file url. no video to texture.", "prepareReader");
        return false;
    }
    m_NextFrame = 0;
    m_CurFrame = -1;
    m_SeenTime = 0;
    m_ReaderReading = true;
    if (m_HasReader) CMVideoSampling_Uninitialize(&m_VideoSampling);
    CMVideoSampling_Initialize(&m_VideoSampling);
    m_HasReader = true;
    return true;
}

uintptr_t VideoPlayer::curFrameTexture() {
    if (!m_HasReader) return 0;
    const int32_t previous = m_CurFrame;
    // Remembered so that the sampling is uninitialised on the call that runs out of frames and not
    // on later calls, which get -1 too.
    const bool wasReading = m_ReaderReading;
    const int32_t frame = currentFrameIndex();
    if (frame < 0) {
        // Every frame read: the sampling is cleaned.
        if (wasReading && !m_ReaderReading) CMVideoSampling_Uninitialize(&m_VideoSampling);
        return 0;
    }
    if (frame == previous) return CMVideoSampling_LastSampledTexture(&m_VideoSampling);
    // The reader's sample: the frame's BGRA bytes in a pixel buffer of the movie's size.
    ios::PixelBuffer* image = ios::PixelBuffer::Create(int32_t(m_Asset->width), int32_t(m_Asset->height));
    if (image == nullptr) return CMVideoSampling_LastSampledTexture(&m_VideoSampling);
    image->Lock();
    // A single copy of the whole frame, which relies on the buffer's rows being packed exactly as
    // the asset's are.
    std::memcpy(image->BaseAddress(), m_Asset->Frame(uint32_t(frame)), m_Asset->FrameBytes());
    image->Unlock();
    ios::SampleBuffer* sample = ios::SampleBuffer::Create(image);
    int32_t width = 0, height = 0;
    const uintptr_t texture = CMVideoSampling_SampleBuffer(&m_VideoSampling, sample, &width, &height);
    sample->Release();
    image->Release();
    m_VideoSize = ios::Size{float(width), float(height)};
    return texture;
}

// Reads on until a frame's timestamp passes the clock. At 4 frames a second with the clock first
// seen at 0.6, frames 0, 1 and 2 (0, 0.25, 0.5) are skipped and frame 3 (0.75) is returned.
int32_t VideoPlayer::currentFrameIndex() {
    if (!m_ReaderReading && m_CurFrame < 0) return -1;
    const int32_t result = m_CurFrame;
    const double now = m_CurTime;
    // An unmoved clock keeps the current frame, so directly after a start from zero the answer is
    // still -1.
    if (now == m_SeenTime || !m_ReaderReading) return result;
    m_SeenTime = now;
    int32_t sample = -1;
    while (m_ReaderReading && m_CurFrameTimestamp <= m_SeenTime) {
        if (m_NextFrame >= int32_t(m_Asset->frameCount)) {
            // Nothing left to read: no frame.
            m_ReaderReading = false;
            m_CurFrame = -1;
            return -1;
        }
        sample = m_NextFrame++;
        m_CurFrameTimestamp = double(sample) / m_Asset->framesPerSecond;
    }
    // No sample was read when the last one's timestamp is still ahead of the clock; the frame on
    // show stays.
    if (sample < 0 || m_LastFrameTimestamp >= m_CurFrameTimestamp) return result;
    m_LastFrameTimestamp = m_CurFrameTimestamp;
    m_CurFrame = sample;
    return m_CurFrame;
}

void VideoPlayer::pause() {
    if (readyToPlay() && isPlaying()) m_Rate = 0;
}

void VideoPlayer::resume() {
    if (readyToPlay() && !isPlaying()) m_Rate = 1;
}

// Halves round away from zero: 2.4 seeks to 2 and 2.5 to 3.
void VideoPlayer::seekTo(float seconds) {
    // A time scale of one: the nearest whole second.
    seekToTimestamp(std::round(double(seconds)));
}

void VideoPlayer::seekToTimestamp(double seconds) {
    if (seconds < 0) seconds = 0;
    // A duration of zero sets no upper limit.
    if (m_Duration > 0 && seconds > m_Duration) seconds = m_Duration;
    m_CurTime = seconds;
    m_CurFrameTimestamp = m_LastFrameTimestamp = seconds;
    if (m_Asset) {
        // The reader goes on from the first frame at or after the new time.
        m_NextFrame = int32_t(std::ceil(seconds * m_Asset->framesPerSecond));
    }
}

bool VideoPlayer::setAudioVolume(float volume) {
    if (!m_PlayerReady) return false;
    for (float& track : m_TrackVolumes) track = volume;
    return true;
}

// Time counts only while playing. At the end the clock is held at the duration and the rate
// cleared before the delegate is told, so isPlaying() is already false in the callback.
void VideoPlayer::advanceTime(double seconds) {
    if (!isPlaying()) return;
    m_CurTime += seconds * m_Rate;
    if (m_CurTime >= m_Duration) {
        m_CurTime = m_Duration;
        m_Rate = 0;
        if (delegate != nullptr) delegate->onPlayerDidFinishPlayingVideo();
    }
}

void VideoPlayer::unloadPlayer() {
    // Makes a preparation still waiting on the main queue return early.
    ++m_Generation;
    if (m_HasReader) CMVideoSampling_Uninitialize(&m_VideoSampling);
    m_HasReader = false;
    // The view may have been given another player since; only a link to this one is cut.
    if (m_View != nullptr && m_View->player() == this) m_View->setPlayer(nullptr);
    m_View = nullptr;
    m_Asset.reset();
    m_TrackVolumes.clear();
    m_ReaderReading = false;
    m_Rate = 0;
    m_Duration = m_CurTime = m_CurFrameTimestamp = m_LastFrameTimestamp = 0;
    m_NextFrame = 0;
    m_CurFrame = -1;
    m_SeenTime = 0;
    m_VideoSize = ios::Size();
    m_PlayerReady = m_AssetReady = m_ItemReady = false;
}
