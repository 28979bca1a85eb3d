#include "names/sound/pulse_output.h"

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

struct FreeStream
{
    void operator()(pa_simple *stream) const { pa_simple_free(stream); }
};

} // namespace

bool playThroughServer(const WaveSound &sound, const std::function<bool()> &keepPlaying)
{
    pa_sample_spec shape{};
    shape.format = sampleFormat(sound);
    shape.rate = quint32(sound.rate);
    shape.channels = quint8(std::clamp(sound.channels, 1, int(PA_CHANNELS_MAX)));
    if (!pa_sample_spec_valid(&shape)) {
        return false;
    }
    pa_buffer_attr buffer{};
    buffer.maxlength = quint32(-1);
    buffer.tlength = quint32(pa_usec_to_bytes(AheadUs, &shape));
    buffer.prebuf = quint32(-1);
    buffer.minreq = quint32(-1);
    buffer.fragsize = quint32(-1);
    const QByteArray program = QCoreApplication::applicationName().toUtf8();
    int error = 0;
    const std::unique_ptr<pa_simple, FreeStream> stream(
        pa_simple_new(nullptr, program.isEmpty() ? "names" : program.constData(),
                      PA_STREAM_PLAYBACK, nullptr, "choose.wav", &shape, nullptr, &buffer, &error));
    if (!stream) {
        return false;
    }
    const size_t frame = pa_frame_size(&shape);
    const size_t piece = std::max(frame, pa_usec_to_bytes(PieceUs, &shape) / frame * frame);
    const auto *samples = reinterpret_cast<const char *>(sound.samples.constData());
    const size_t size = size_t(sound.samples.size()) / frame * frame;
    for (size_t at = 0; at < size; at += piece) {
        if (!keepPlaying()) {
            pa_simple_flush(stream.get(), &error);
            return true;
        }
        if (pa_simple_write(stream.get(), samples + at, std::min(piece, size - at), &error) < 0) {
            return false;
        }
    }
    pa_simple_drain(stream.get(), &error);
    return true;
}

} // namespace names
