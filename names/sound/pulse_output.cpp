// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/sound/pulse_output.h"

#include "values/loaded_library.h"

#include <QCoreApplication>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <memory>

namespace names {

namespace {

// The server is asked to keep this much sound ahead: short, so that a stop
// is heard at once and the first note comes without delay.
constexpr pa_usec_t AheadUs = 100'000;
// The sound goes over in pieces this long, with a look at keepPlaying after each.
constexpr pa_usec_t PieceUs = 20'000;

pa_sample_format_t sampleFormat(const WaveSound &sound)
{
    if (sound.floatingPoint) {
        return PA_SAMPLE_FLOAT32LE;
    }
    switch (sound.bitsPerSample) {
    case 8:
        return PA_SAMPLE_U8;
    case 24:
        return PA_SAMPLE_S24LE;
    case 32:
        return PA_SAMPLE_S32LE;
    default:
        return PA_SAMPLE_S16LE;
    }
}

// The sound server's library, loaded the first time a sound plays, on the
// sound thread: the program's start does not wait for it. Without it no
// server takes the sound, as when the server is not there.
struct PulseLibrary
{
    decltype(&pa_simple_new) simpleNew = nullptr;
    decltype(&pa_simple_free) simpleFree = nullptr;
    decltype(&pa_simple_write) simpleWrite = nullptr;
    decltype(&pa_simple_drain) simpleDrain = nullptr;
    decltype(&pa_simple_flush) simpleFlush = nullptr;
    decltype(&pa_sample_spec_valid) sampleSpecValid = nullptr;
    decltype(&pa_usec_to_bytes) usecToBytes = nullptr;
    decltype(&pa_frame_size) frameSize = nullptr;

    bool isLoaded() const
    {
        return simpleNew && simpleFree && simpleWrite && simpleDrain && simpleFlush &&
               sampleSpecValid && usecToBytes && frameSize;
    }
};

const PulseLibrary &pulse()
{
    static const PulseLibrary library = [] {
        PulseLibrary loaded;
        const values::LoadedLibrary handle("libpulse-simple.so.0");
        handle.resolve("pa_simple_new", loaded.simpleNew);
        handle.resolve("pa_simple_free", loaded.simpleFree);
        handle.resolve("pa_simple_write", loaded.simpleWrite);
        handle.resolve("pa_simple_drain", loaded.simpleDrain);
        handle.resolve("pa_simple_flush", loaded.simpleFlush);
        handle.resolve("pa_sample_spec_valid", loaded.sampleSpecValid);
        handle.resolve("pa_usec_to_bytes", loaded.usecToBytes);
        handle.resolve("pa_frame_size", loaded.frameSize);
        return loaded;
    }();
    return library;
}

struct FreeStream
{
    void operator()(pa_simple *stream) const { pulse().simpleFree(stream); }
};

} // namespace

bool playThroughServer(const WaveSound &sound, const std::function<bool()> &keepPlaying)
{
    const PulseLibrary &pa = pulse();
    if (!pa.isLoaded()) {
        return false;
    }
    pa_sample_spec shape{};
    shape.format = sampleFormat(sound);
    shape.rate = quint32(sound.rate);
    shape.channels = quint8(std::clamp(sound.channels, 1, int(PA_CHANNELS_MAX)));
    if (!pa.sampleSpecValid(&shape)) {
        return false;
    }
    pa_buffer_attr buffer{};
    buffer.maxlength = quint32(-1);
    buffer.tlength = quint32(pa.usecToBytes(AheadUs, &shape));
    buffer.prebuf = quint32(-1);
    buffer.minreq = quint32(-1);
    buffer.fragsize = quint32(-1);
    const QByteArray program = QCoreApplication::applicationName().toUtf8();
    int error = 0;
    const std::unique_ptr<pa_simple, FreeStream> stream(
        pa.simpleNew(nullptr, program.isEmpty() ? "names" : program.constData(), PA_STREAM_PLAYBACK,
                     nullptr, "choose.wav", &shape, nullptr, &buffer, &error));
    if (!stream) {
        return false;
    }
    const size_t frame = pa.frameSize(&shape);
    const size_t piece = std::max(frame, pa.usecToBytes(PieceUs, &shape) / frame * frame);
    const auto *samples = reinterpret_cast<const char *>(sound.samples.constData());
    const size_t size = size_t(sound.samples.size()) / frame * frame;
    for (size_t at = 0; at < size; at += piece) {
        if (!keepPlaying()) {
            pa.simpleFlush(stream.get(), &error);
            return true;
        }
        if (pa.simpleWrite(stream.get(), samples + at, std::min(piece, size - at), &error) < 0) {
            return false;
        }
    }
    pa.simpleDrain(stream.get(), &error);
    return true;
}

} // namespace names
