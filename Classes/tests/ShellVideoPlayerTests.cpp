/*
 * Takes a video player through loading, playback to a texture, seeking, unplayable items and a
 * view, using a small movie written to a temporary file. loadVideo only begins the work: the item
 * is examined when the main thread's pending calls run, so the tests run them between a load and a
 * check for readiness. Playback time moves through advanceTime, not with the real clock, which
 * makes frame numbers predictable. The player reports to a delegate that counts, and TearDown
 * unloads it before deleting the file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "Classes/VideoPlayer.h"
#include "platform/ios/Application.h"
#include "platform/ios/TextInput.h"

namespace ShellVideoPlayerSuite {

struct RecordingVideoDelegate : VideoPlayerDelegate {
    int ready = 0, finished = 0;
    void onPlayerReady() override { ++ready; }
    void onPlayerDidFinishPlayingVideo() override { ++finished; }
};

// A 4 x 2 movie at 10 frames per second, 25 frames (2.5 s), one audio track.
class ShellVideoPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ios::GetMainRunLoop().Reset();
        // The process id keeps test runs that share the folder from overwriting each other's
        // movie.
        path_ = "/tmp/morva-video-" + std::to_string(getpid()) + ".mvfs";
        ios::MovieAsset asset;
        asset.width = 4;
        asset.height = 2;
        asset.framesPerSecond = 10;
        asset.frameCount = 25;
        asset.audioTracks = 1;
        // Four bytes per pixel: 4 x 2 x 4 = 32 bytes per frame and 800 for the 25 frames.
        asset.frames.assign(size_t(4) * 2 * 4 * 25, 0x80);
        Write(path_, ios::WriteMovieAsset(asset));
        player_.delegate = &delegate_;
    }
    void TearDown() override {
        player_.unloadPlayer();
        std::remove(path_.c_str());
        ios::GetMainRunLoop().Reset();
    }
    static void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete on return.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    std::string path_;
    // Declared before the player that points to it, so it is destroyed after it.
    RecordingVideoDelegate delegate_;
    VideoPlayer player_;
};

TEST_F(ShellVideoPlayerTest, APlayerIsReadyOnlyOnceItsAssetLoadedAndThenPlaysToATexture) {
    ASSERT_TRUE(player_.loadVideo(ios::MovieURL{path_, true}));
    EXPECT_FALSE(player_.readyToPlay());
    EXPECT_FALSE(player_.playToTexture()) << "not ready before the asset is examined";
    EXPECT_FALSE(player_.setAudioVolume(0.5f));
    ios::RunPendingMainThreadCalls();
    ASSERT_TRUE(player_.readyToPlay());
    EXPECT_EQ(delegate_.ready, 1);
    EXPECT_EQ(player_.videoSize().width, 4);
    EXPECT_EQ(player_.videoSize().height, 2);
    EXPECT_DOUBLE_EQ(player_.durationSeconds(), 2.5);

    ASSERT_TRUE(player_.playToTexture());
    EXPECT_TRUE(player_.isPlaying());
    EXPECT_EQ(player_.currentFrameIndex(), -1) << "no frame before the clock moves";
    // Each look after the clock moved shows the first frame later than the player's time.
    struct Step {
        double advance;
        int32_t frame;
    } const steps[] = {{0.05, 1}, {0.0, 1}, {0.1, 2}, {0.32, 5}, {0.01, 5}};
    // The times are 0.05, 0.05, 0.15, 0.47 and 0.48, and frame n starts at n / 10. At 0.47 the
    // first later frame is 5, so frames 3 and 4 are skipped.
    for (const Step& step : steps) {
        player_.advanceTime(step.advance);
        EXPECT_EQ(player_.currentFrameIndex(), step.frame) << "at " << player_.currentTime();
    }

    EXPECT_TRUE(player_.setAudioVolume(0.25f));
    // One volume per audio track, and the movie has one.
    EXPECT_EQ(player_.audioTrackVolumes(), std::vector<float>{0.25f});

    player_.pause();
    EXPECT_FALSE(player_.isPlaying());
    player_.resume();
    player_.advanceTime(10);
    EXPECT_EQ(delegate_.finished, 1);
    EXPECT_FALSE(player_.isPlaying());
}

TEST_F(ShellVideoPlayerTest, SeeksLandOnWholeSeconds) {
    player_.loadVideo(ios::MovieURL{path_, true});
    ios::RunPendingMainThreadCalls();
    struct Case {
        float seconds;
        double landed;
    } const cases[] = {{1.4f, 1.0}, {1.6f, 2.0}, {0.49f, 0.0}, {2.5f, 2.5}};  // the duration bounds the last
    // The target is rounded to the nearest second and then limited to the duration: 2.5 would
    // round to 3 but ends at 2.5.
    for (const Case& c : cases) {
        player_.seekTo(c.seconds);
        EXPECT_DOUBLE_EQ(player_.currentTime(), c.landed) << c.seconds;
    }
    player_.rewind();
    EXPECT_DOUBLE_EQ(player_.currentTime(), 0);
}

TEST_F(ShellVideoPlayerTest, AnUnplayableItemLeavesThePlayerNotReadyWithItsErrorPrinted) {
    const std::string junk = path_ + ".junk";
    Write(junk, std::vector<uint8_t>(64, 7));
    struct Case {
        ios::MovieURL url;
    } const cases[] = {{{junk, true}}, {{"/nonexistent/a.mp4", true}}};
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        // Loading is accepted even for these items. The failure appears, and is printed, when the
        // pending calls run, so the capture has to span both steps.
        ASSERT_TRUE(player_.loadVideo(c.url));
        ios::RunPendingMainThreadCalls();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "[prepareAsset]Error: Item cannot be played\n");
        EXPECT_FALSE(player_.readyToPlay());
        EXPECT_FALSE(player_.playToTexture());
        EXPECT_FALSE(player_.playToView(nullptr));
        EXPECT_EQ(delegate_.ready, 0);
    }
    std::remove(junk.c_str());
    EXPECT_FALSE(player_.loadVideo(ios::MovieURL{}));
    EXPECT_FALSE(VideoPlayer::CanPlayToTexture(ios::MovieURL{"http://cdn.example/a.mvfs", false}));
}

TEST_F(ShellVideoPlayerTest, AViewShowsThePlayerUntilItIsUnloaded) {
    player_.loadVideo(ios::MovieURL{path_, true});
    player_.unloadPlayer();  // before the asset was examined: nothing becomes ready later
    ios::RunPendingMainThreadCalls();
    EXPECT_FALSE(player_.readyToPlay());
    player_.loadVideo(ios::MovieURL{path_, true});
    ios::RunPendingMainThreadCalls();
    VideoPlayerView view;
    ASSERT_TRUE(player_.playToView(&view));
    EXPECT_EQ(view.player(), &player_);
    EXPECT_FALSE(player_.readerReading()) << "a view needs no reader";
    // Unloading must clear the view's pointer. It also detaches the player from this local view
    // before the view is destroyed.
    player_.unloadPlayer();
    EXPECT_EQ(view.player(), nullptr);
    EXPECT_DOUBLE_EQ(player_.durationSeconds(), 0);
}

}  // namespace ShellVideoPlayerSuite
