// The speaker as files: the log of its switchings and the WAV rendering of
// its square wave, on their own and from a whole run of either host.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/speaker_wav.h"
#include "support/support.h"

namespace {

std::vector<int16_t> render(const std::vector<HostSpeakerEvent>& events, int64_t end_units)
{
    std::vector<unsigned char> wav(speaker_wav_bytes(end_units));
    EXPECT_TRUE(speaker_wav_render(events.data(), static_cast<int>(events.size()), end_units, wav.data(),
                                   wav.size()));
    std::vector<int16_t> samples((wav.size() - wav_header_bytes) / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            static_cast<int16_t>(wav[wav_header_bytes + 2 * i] | (wav[wav_header_bytes + 2 * i + 1] << 8));
    return samples;
}

uint32_t le32(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Upward crossings of zero in samples [from, to).
int rising_edges(const std::vector<int16_t>& s, size_t from, size_t to)
{
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        n += s[i - 1] < 0 && s[i] >= 0;
    return n;
}

TEST(SpeakerWav, HeaderSaysMono44kHz16BitAndCoversTheRun)
{
    const int64_t end = 70 * 64; // one second
    std::vector<unsigned char> wav(speaker_wav_bytes(end));
    ASSERT_EQ(wav.size(), 44u + 2 * 44100);
    ASSERT_TRUE(speaker_wav_render(nullptr, 0, end, wav.data(), wav.size()));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(wav.data()), 4), "RIFF");
    EXPECT_EQ(le32(&wav[4]), wav.size() - 8);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&wav[8]), 8), "WAVEfmt ");
    EXPECT_EQ(le32(&wav[16]), 16u);
    EXPECT_EQ(wav[20] | (wav[21] << 8), 1); // PCM
    EXPECT_EQ(wav[22] | (wav[23] << 8), 1); // mono
    EXPECT_EQ(le32(&wav[24]), 44100u);
    EXPECT_EQ(le32(&wav[28]), 88200u);
    EXPECT_EQ(wav[34] | (wav[35] << 8), 16); // bits
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&wav[36]), 4), "data");
    EXPECT_EQ(le32(&wav[40]), 2u * 44100);
    // A part of a sample still gets its sample; too small a buffer is refused.
    EXPECT_EQ(speaker_wav_samples(1), 10u);
    EXPECT_EQ(speaker_wav_samples(0), 0u);
    EXPECT_FALSE(speaker_wav_render(nullptr, 0, end, wav.data(), wav.size() - 1));
}

TEST(SpeakerWav, ToneHasItsFrequencyAndStartsAndStopsAtItsExactTimes)
{
    // On at 1/64 tick (sample 9.84375), off at 70 ticks (sample 44100).
    const struct {
        uint16_t divisor;
        int edges; // rising edges in the second it sounds
    } cases[] = {{1193, 1000}, {4541, 262}, {9200, 129}, {2711, 440}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.divisor);
        auto s = render({{1, c.divisor}, {70 * 64 + 1, 0}}, 71 * 64);
        for (int i = 0; i < 9; ++i)
            ASSERT_EQ(s[i], 0) << i;
        // Only the last 0.15625 of sample 9 sounds, on the high half.
        EXPECT_EQ(s[9], std::lround(0.15625 * wav_amplitude));
        EXPECT_EQ(s[10], wav_amplitude);
        EXPECT_NEAR(rising_edges(s, 0, s.size()), c.edges, 1);
        // Silent again from the stop (sample 44109.84375) on.
        for (size_t i = 44110; i < s.size(); ++i)
            ASSERT_EQ(s[i], 0) << i;
        // A square wave: as long high as low, and at full height between edges.
        long sum = 0;
        int full = 0;
        for (size_t i = 10; i < 44109; ++i) {
            sum += s[i];
            full += std::abs(s[i]) == wav_amplitude;
        }
        EXPECT_LT(std::abs(static_cast<double>(sum) / 44100.0), wav_amplitude * 0.01);
        EXPECT_GT(full, 44100 * 8 / 10);
    }
}

TEST(SpeakerWav, EachStartBeginsANewPeriodAndLaterSwitchingsAreCutOff)
{
    // 262.7 Hz restarted every half tick: each restart begins high again.
    std::vector<HostSpeakerEvent> ev;
    for (int i = 0; i < 10; ++i)
        ev.push_back({i * 32 + 64, 4541});
    ev.push_back({10 * 32 + 64, 0});
    ev.push_back({1000 * 64, 4541}); // after the run's end
    auto s = render(ev, 20 * 64);
    for (int i = 0; i < 10; ++i) {
        size_t start = static_cast<size_t>(std::ceil((i * 32 + 64) * 315.0 / 32));
        EXPECT_EQ(s[start], wav_amplitude) << i;
        EXPECT_EQ(s[start + 150], -wav_amplitude) << i; // the low half comes after 84 samples
    }
    EXPECT_EQ(s.back(), 0);
}

TEST(SpeakerLog, TextHasEveryStartAndStopWithItsTick)
{
    const HostSpeakerEvent ev[] = {{0, 4541}, {6 * 64 + 16, 0}, {10 * 64 + 1, 9200}, {14 * 64 + 1, 0}};
    char text[512];
    size_t n = speaker_log_text(ev, 4, text, sizeof text);
    ASSERT_GT(n, 0u);
    std::string s(text, n);
    EXPECT_NE(s.find("\n0 on 4541\n6.25 off\n10.015625 on 9200\n14.015625 off\n"), std::string::npos) << s;
    EXPECT_EQ(s.rfind("# ", 0), 0u); // a comment line says what the columns are
    EXPECT_EQ(speaker_log_text(ev, 4, text, n), 0u);
}

int run_driver(const std::string& dir, const std::string& args, const std::string& env = "")
{
    std::string cmd =
        env + " '" PLATFORM_DRIVER "' " + args + " >'" + dir + "/stdout' 2>'" + dir + "/stderr'";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SpeakerFiles, BothHostsWriteTheLogAndTheSoundOfTheRun)
{
    std::string dir = test_out_dir() + "/speaker_files";
    ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
    // The stand-in game sounds 4541 for six ticks on "t"; "at" keys fix the times.
    std::ofstream(dir + "/tone.keys") << "at 100.5 t at 300 Esc\n";
    std::vector<std::string> runs = {"headless"};
#ifdef GOLV_HAVE_WINDOW
    runs.push_back("window");
#endif
    for (const std::string& host : runs) {
        SCOPED_TRACE(host);
        std::string log = dir + "/" + host + ".log";
        std::string wav = dir + "/" + host + ".wav";
        std::string args = "--keys '" + dir + "/tone.keys' --speaker-log '" + log + "' --audio '" + wav + "'";
        int status = host == "headless" ? run_driver(dir, "--headless " + args)
                                        : run_driver(dir, "--mute --tick-limit 2000 " + args,
                                                     "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
        ASSERT_EQ(status, 0) << read_file(dir + "/stderr");
        std::string text = read_file(log);
        // The key is read at its poll; the sixth retrace is tick 106.
        EXPECT_NE(text.find("\n100.5 on 4541\n106 off\n"), std::string::npos) << text;
        std::string sound = read_file(wav);
        ASSERT_GT(sound.size(), 44u);
        const auto* b = reinterpret_cast<const unsigned char*>(sound.data());
        // The game ended just after the Esc at tick 300.
        size_t samples = (sound.size() - 44) / 2;
        EXPECT_GE(samples, 300u * 630);
        EXPECT_LT(samples, 302u * 630);
        auto sample = [&](size_t i) { return static_cast<int16_t>(b[44 + 2 * i] | (b[45 + 2 * i] << 8)); };
        EXPECT_EQ(sample(100 * 630 + 314), 0);             // just before the start
        EXPECT_EQ(sample(100 * 630 + 316), wav_amplitude); // just after it
        EXPECT_EQ(sample(106 * 630 + 1), 0);
    }
    // A file in a folder that does not exist is refused before the game starts.
    EXPECT_EQ(run_driver(dir, "--headless --keys '" + dir + "/tone.keys' --audio '" + dir + "/no/a.wav'"), 2);
    EXPECT_EQ(read_file(dir + "/stderr"), "golvantrix: cannot write the audio file '" + dir +
                                              "/no/a.wav': its folder '" + dir +
                                              "/no': No such file or directory\n");
}

// The peak memory of every program this test has run and waited for, in KiB.
long children_peak_kib()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return u.ru_maxrss;
}

// The size of the first file in dir whose name starts with prefix, or -1.
long long size_of_first(const std::string& dir, const std::string& prefix)
{
    long long size = -1;
    DIR* d = opendir(dir.c_str());
    while (d && size < 0) {
        dirent* e = readdir(d);
        if (!e)
            break;
        struct stat st;
        if (std::string(e->d_name).rfind(prefix, 0) == 0 && stat((dir + "/" + e->d_name).c_str(), &st) == 0)
            size = st.st_size;
    }
    if (d)
        closedir(d);
    return size;
}

TEST(SpeakerFiles, TheSoundOfALongRunIsWrittenAsItGoesInLittleMemory)
{
    std::string dir = test_out_dir() + "/speaker_long";
    ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
    // Ten minutes of game time: a 53 MB sound, with a tone at the start.
    const int64_t end_tick = 42000;
    std::ofstream(dir + "/long.keys") << "at 100 t at " << end_tick << " Esc\n";
    const std::string args = "--headless --keys '" + dir + "/long.keys'";
    ASSERT_EQ(run_driver(dir, args), 0) << read_file(dir + "/stderr");
    const long without = children_peak_kib();
    ASSERT_EQ(run_driver(dir, args + " --audio '" + dir + "/long.wav'"), 0) << read_file(dir + "/stderr");
    const long with = children_peak_kib();
    // Far less than the sound itself; a sound held whole would add 53 MB.
    EXPECT_LT(with - without, 16 * 1024) << without << " KiB without the sound, " << with << " with it";

    std::string sound = read_file(dir + "/long.wav");
    const auto* b = reinterpret_cast<const unsigned char*>(sound.data());
    ASSERT_GT(sound.size(), 44u);
    const size_t samples = (sound.size() - 44) / 2;
    EXPECT_GE(samples, static_cast<size_t>(end_tick) * 630);
    EXPECT_LT(samples, static_cast<size_t>(end_tick + 2) * 630);
    EXPECT_EQ(le32(b + 4), sound.size() - 8);      // the sizes, set when the run ended
    EXPECT_EQ(le32(b + 40), sound.size() - 44);
    auto sample = [&](size_t i) { return static_cast<int16_t>(b[44 + 2 * i] | (b[45 + 2 * i] << 8)); };
    EXPECT_EQ(sample(100 * 630 + 1), wav_amplitude);
    EXPECT_EQ(sample(samples - 1), 0);
    std::remove((dir + "/long.wav").c_str());

    // Killed part way: the sound so far is in a temporary file beside the
    // old one, which stays whole.
    write_file(dir + "/old.wav", "an earlier sound");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(PLATFORM_DRIVER, PLATFORM_DRIVER, "--headless", "--keys", (dir + "/long.keys").c_str(), "--audio",
              (dir + "/old.wav").c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    long long grown = -1;
    for (int i = 0; i < 600 && grown < (1 << 20); ++i) {
        usleep(50000);
        grown = size_of_first(dir, "old.wav.tmp");
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    EXPECT_GE(grown, 1 << 20) << "nothing was written while the run went on";
    EXPECT_EQ(read_file(dir + "/old.wav"), "an earlier sound");
}

} // namespace
