// The protocol's costs: writing and reading every record kind, and a message's round trip through
// ENet between a server and a client of one process over 127.0.0.1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/net/NetServer.h"
#include "engine/net/NetTransport.h"
#include "engine/net/RemoteClient.h"
#include "net/MsgDefine.h"

namespace bg {
namespace {

// A value of each field kind as play sends it: identifiers of 36 characters, three-element arrays.
template <typename T>
T Sample() {
    // The branch is chosen at compile time from the type. Whatever matches none of the earlier
    // ones is taken for a record and filled field by field, so a new kind of plain field needs its
    // own branch before the last.
    if constexpr (std::is_same_v<T, bool>) {
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(1);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return 300;
    } else if constexpr (std::is_same_v<T, float>) {
        return 1.5f;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "0f8fad5b-d9cb-469f-a165-70867728950e";
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return {3, 4};
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return {3.5f, 0, 4.5f};
    } else if constexpr (IsStdVector<T>::value) {
        // Three copies of one sampled element; a vector of records therefore holds three fully
        // filled records.
        return T(3, Sample<typename T::value_type>());
    } else {
        T value;
        // Each visited field carries a pointer to its member and the member's type as Type;
        // decay_t strips the const reference from the lambda's parameter to reach it. A field that
        // is itself a record comes back through Sample.
        wire::ForEachField<T>([&value](const auto& field) {
            value.*field.member = Sample<typename std::decay_t<decltype(field)>::Type>();
        });
        return value;
    }
}

template <typename T>
void BM_WriteRecord(benchmark::State& state) {
    const T msg = Sample<T>();
    MessageWriter writer;
    for (auto _ : state) {
        // Clearing before each write keeps the buffer at one record's length, so the size read
        // after the loop is that of a single message and can be multiplied by the iterations.
        writer.Clear();
        msg.Serialize(writer);
        benchmark::DoNotOptimize(writer.bytes().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * writer.bytes().size()));
}

template <typename T>
void BM_ReadRecord(benchmark::State& state) {
    MessageWriter writer;
    Sample<T>().Serialize(writer);
    for (auto _ : state) {
        // A fresh record and a fresh reader each time: every pass starts at the front of the same
        // bytes and fills an empty record, so the cost of building its strings and vectors is
        // counted.
        T msg;
        MessageReader reader(writer.bytes());
        msg.Deserialize(reader);
        benchmark::DoNotOptimize(msg);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * writer.bytes().size()));
}

// Registration happens as a side effect of initialising this constant, normally before main, so
// the runner finds the benchmarks when it starts. The returned true only gives the constant a
// value.
const bool kRecordBenchmarks = [] {
    ForEachMsgRecord([](auto kind, std::string_view name) {
        using T = typename decltype(kind)::type;
        // The name is a string_view, which need not end in a null character, so it is copied into
        // a string before c_str() is taken.
        benchmark::RegisterBenchmark(("BM_Write/" + std::string(name)).c_str(), BM_WriteRecord<T>);
        benchmark::RegisterBenchmark(("BM_Read/" + std::string(name)).c_str(), BM_ReadRecord<T>);
    });
    return true;
}();

// One SetBomb to the host and its relay back, pumping both ends without pause; p50 and p99 of the
// round trips in microseconds.
void BM_EnetLoopbackRoundTrip(benchmark::State& state) {
    constexpr int kPort = 47500;
    constexpr int16_t kMsg = 151;
    ConnectionConfig config;
    config.connectTimeoutMs = config.disconnectTimeoutMs = 1000;
    auto server = NetServer::Create();
    server->SetListenAddress("127.0.0.1");
    server->Configure(config, 1);
    // Without a batching delay, the server's replies are not held back to be gathered with others.
    server->SetBatchingDelay(0);
    if (!server->Listen(kPort)) {
        state.SkipWithError("port 47500 is taken");
        return;
    }
    // The server decodes the message and encodes it again for all its clients. With one client
    // connected this acts as an echo, and the round trip includes that work.
    server->RegisterHandler(kMsg,
                            [&](NetMessage& m) { server->SendToAll(kMsg, m.ReadMessage<MsgSetBomb>()); });
    auto client = RemoteClient::Create();
    client->Configure(config, 1);
    client->Connect("127.0.0.1", kPort);
    bool replied = false;
    client->RegisterHandler(kMsg, [&](NetMessage&) { replied = true; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Both ends live in this process and are advanced by the same Pump, so one loop carries the
    // whole handshake, for at most five seconds.
    while (!client->isConnected() && std::chrono::steady_clock::now() < deadline)
        NetTransport::Pump();
    if (!client->isConnected()) {
        state.SkipWithError("no connection");
        return;
    }
    const MsgSetBomb msg = Sample<MsgSetBomb>();
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Left true by the previous trip, the flag would end the wait below at once.
        replied = false;
        client->Send(kMsg, msg);
        while (!replied)
            NetTransport::Pump();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    // Indices into the sorted times: with 5000 samples the median is element 2500 and p99 is
    // element 4950.
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    client->Shutdown();
}
// The fixed iteration count gives the percentiles a known sample size, with about 50 trips beyond
// p99.
BENCHMARK(BM_EnetLoopbackRoundTrip)->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bg
