/*
 * Runs a private main loop on the calling thread to talk to the sound server synchronously.
 * Connect creates the loop and context and waits until the context is ready. Each query then
 * starts a server operation whose callback fills a result struct on the caller's stack, and Wait
 * pumps the loop through Iterate until that operation ends, fails or the time limit passes. Every
 * query returns false while Connect has not succeeded.
 */
#include "recording/PulseContext.h"

#include <pulse/pulseaudio.h>

namespace {

struct SuccessResult {
    bool ok = false;
};

// Reports the server's yes or no for a mute, volume or port change; it stays false when the
// operation never completes.
void OnSuccess(pa_context*, int success, void* userdata) {
    static_cast<SuccessResult*>(userdata)->ok = success != 0;
}

struct SourceListResult {
    std::vector<PulseSource>* out;
    bool failed = false;
};

void OnSourceInfo(pa_context*, const pa_source_info* info, int eol, void* userdata) {
    auto* result = static_cast<SourceListResult*>(userdata);
    // The callback runs once per source and once more at the end: a negative eol marks a failed
    // listing, a positive one the end of the list.
    if (eol < 0) {
        result->failed = true;
        return;
    }
    if (eol > 0 || !info)
        return;
    PulseSource source;
    source.name = info->name ? info->name : "";
    source.description = info->description ? info->description : source.name;
    // A source that monitors no sink has PA_INVALID_INDEX here, so only monitors get true.
    source.isMonitor = info->monitor_of_sink != PA_INVALID_INDEX;
    source.channels = info->channel_map.channels;
    source.volume = pa_cvolume_max(&info->volume);
    source.muted = info->mute != 0;
    for (uint32_t i = 0; i < info->n_ports; ++i) {
        const pa_source_port_info* port = info->ports[i];
        source.ports.push_back({port->name, port->description ? port->description : port->name});
    }
    if (info->active_port)
        source.activePort = info->active_port->name;
    result->out->push_back(std::move(source));
}

struct SinkFormatResult {
    PulseSinkFormat* out;
    bool found = false;
};

void OnSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* userdata) {
    auto* result = static_cast<SinkFormatResult*>(userdata);
    // An error ends the lookup the same way as the end of the list, leaving found false.
    if (eol != 0 || !info)
        return;
    result->found = true;
    result->out->sampleRate = static_cast<int32_t>(info->sample_spec.rate);
    result->out->channels = info->sample_spec.channels;
    // Any format other than signed 16-bit little-endian counts as float.
    result->out->isFloat = info->sample_spec.format != PA_SAMPLE_S16LE;
}

}  // namespace

PulseContext::PulseContext() = default;

PulseContext::~PulseContext() {
    // The context is disconnected and released before the loop it runs on is freed.
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    if (m_loop)
        pa_mainloop_free(m_loop);
}

bool PulseContext::Iterate(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        return false;
    // The remaining time, in microseconds, bounds how long the poll may block.
    return pa_mainloop_prepare(m_loop, static_cast<int>(left.count())) >= 0 &&
           pa_mainloop_poll(m_loop) >= 0 && pa_mainloop_dispatch(m_loop) >= 0;
}

bool PulseContext::Connect() {
    if (m_connected)
        return true;
    m_loop = pa_mainloop_new();
    if (!m_loop)
        return false;
    m_context = pa_context_new(pa_mainloop_get_api(m_loop), kPulseClientName);
    // Without autospawn, a server that is not running is not started, so Connect fails instead.
    if (!m_context || pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    for (;;) {
        pa_context_state_t state = pa_context_get_state(m_context);
        if (state == PA_CONTEXT_READY)
            break;
        if (!PA_CONTEXT_IS_GOOD(state) || !Iterate(deadline))
            return false;
    }
    m_connected = true;
    return true;
}

bool PulseContext::Wait(pa_operation* op) {
    if (!op)
        return false;
    bool ok = true;
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    while (pa_operation_get_state(op) == PA_OPERATION_RUNNING) {
        if (!Iterate(deadline) || !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context))) {
            // A server that does not answer in time is taken for none; the answer, should it
            // still come, goes nowhere.
            pa_operation_cancel(op);
            ok = false;
            break;
        }
    }
    // Catches operations the server ended with failure while the loop itself ran fine.
    if (pa_operation_get_state(op) != PA_OPERATION_DONE)
        ok = false;
    pa_operation_unref(op);
    return ok;
}

bool PulseContext::ListSources(std::vector<PulseSource>& out) {
    out.clear();
    if (!m_connected)
        return false;
    SourceListResult result{&out};
    bool ok = Wait(pa_context_get_source_info_list(m_context, OnSourceInfo, &result));
    return ok && !result.failed;
}

bool PulseContext::SetSourceMute(const std::string& source, bool mute) {
    SuccessResult result;
    return m_connected &&
           Wait(pa_context_set_source_mute_by_name(m_context, source.c_str(), mute, OnSuccess, &result)) &&
           result.ok;
}

bool PulseContext::SetSourceVolume(const std::string& source, uint8_t channels, uint32_t volume) {
    pa_cvolume cv;
    // A channel count of zero is treated as one, so that pa_cvolume_set gets a valid count.
    pa_cvolume_set(&cv, channels ? channels : 1, volume);
    SuccessResult result;
    return m_connected &&
           Wait(pa_context_set_source_volume_by_name(m_context, source.c_str(), &cv, OnSuccess, &result)) &&
           result.ok;
}

bool PulseContext::SetSourcePort(const std::string& source, const std::string& port) {
    SuccessResult result;
    return m_connected &&
           Wait(pa_context_set_source_port_by_name(m_context, source.c_str(), port.c_str(), OnSuccess, &result)) &&
           result.ok;
}

bool PulseContext::DefaultSinkFormat(PulseSinkFormat& out) {
    if (!m_connected)
        return false;
    SinkFormatResult result{&out};
    // @DEFAULT_SINK@ lets the server resolve its current default sink by name.
    return Wait(pa_context_get_sink_info_by_name(m_context, "@DEFAULT_SINK@", OnSinkInfo, &result)) &&
           result.found;
}
