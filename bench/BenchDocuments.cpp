// Loading XML and JSON documents of several sizes into the document tree, beside the raw XML
// parser (with the same pool sizes) and the raw JSON parser reading the same bytes. The
// argument is the document's size in KB; a loader linear in the size keeps one ratio at all.
#include "function/RapidXml.h"
#include "function/XmlStorage.h"

#include <benchmark/benchmark.h>
#include <cJSON.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "BenchRatio.h"

namespace {

// A layout-like document: repeated controls with a few attributes and a text each.
const std::string& XmlDocument(size_t size)
{
    static std::map<size_t, std::string> made;
    std::string& xml = made[size];
    if (!xml.empty())
        return xml;
    xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Window size=\"800,600\">\n";
    for (int i = 0; xml.size() < size; ++i)
        xml += "  <HorizontalLayout height=\"30\" padding=\"2,2,2,2\">\n    <Button name=\"button" + std::to_string(i) +
               "\" text=\"Press &amp; hold\" width=\"80\" back-color=\"#2060C0\"/>\n    <Label text=\"label\">Item " +
               std::to_string(i) + "</Label>\n  </HorizontalLayout>\n";
    xml += "</Window>\n";
    return xml;
}

const std::string& JsonDocument(size_t size)
{
    static std::map<size_t, std::string> made;
    std::string& json = made[size];
    if (!json.empty())
        return json;
    json = "{\"items\": [";
    for (int i = 0; json.size() < size; ++i)
        json += std::string(i ? ", " : "") + "{\"id\": \"item" + std::to_string(i) + "\", \"size\": " + std::to_string(i % 97) +
                ".5, \"visible\": true, \"tags\": [\"a\", \"b\"]}";
    json += "]}";
    return json;
}

size_t SizeOf(const benchmark::State& state) { return size_t(state.range(0)) << 10; }

void SetBytes(benchmark::State& state, const std::string& text)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// Every row runs its load twice before the timing: the first load of a size grows the heap,
// and its free gives the memory back (the first free of a process trims); a row of one long
// iteration would otherwise pay for that alone. A load after a trim is measured on its own.
template <typename Load>
void Timed(benchmark::State& state, const std::string& text, Load load)
{
    load();
    load();
    for (auto _ : state)
        load();
    SetBytes(state, text);
}

template <typename Storage>
void LoadXml(benchmark::State& state)
{
    const std::string& xml = XmlDocument(SizeOf(state));
    Timed(state, xml, [&] {
        Storage storage;
        benchmark::DoNotOptimize(storage.LoadBuffer(xml.c_str(), int(xml.size()), 1));
    });
}

void XmlStorageA(benchmark::State& state) { LoadXml<TNC::XmlStorageA>(state); }
void XmlStorageW(benchmark::State& state) { LoadXml<TNC::XmlStorageW>(state); }

void RawXml(benchmark::State& state)
{
    const std::string& xml = XmlDocument(SizeOf(state));
    Timed(state, xml, [&] {
        // The same copy the storage makes, so both parse a writable buffer.
        std::string copy = xml;
        auto document = std::make_unique<rapidxml::xml_document<char>>();
        document->parse<rapidxml::parse_no_data_nodes>(copy.data());
        benchmark::DoNotOptimize(document->first_node());
    });
}

template <typename Storage>
void LoadJson(benchmark::State& state, int attributeMode)
{
    const std::string& json = JsonDocument(SizeOf(state));
    Timed(state, json, [&] {
        Storage storage;
        benchmark::DoNotOptimize(storage.LoadBufferJson(json.c_str(), int(json.size()), attributeMode));
    });
}

void JsonTypedA(benchmark::State& state) { LoadJson<TNC::XmlStorageA>(state, 0); }
void JsonAttributesA(benchmark::State& state) { LoadJson<TNC::XmlStorageA>(state, 1); }
void JsonTypedW(benchmark::State& state) { LoadJson<TNC::XmlStorageW>(state, 0); }
void JsonAttributesW(benchmark::State& state) { LoadJson<TNC::XmlStorageW>(state, 1); }

// A load right after the memory of freed documents went back to the system: it takes its pages
// afresh, as the first load of a process does. Frees within two seconds of a trim keep their
// memory, so back-to-back loads pay this at most once every two seconds.
void JsonTypedAfterTrim(benchmark::State& state)
{
    const std::string& json = JsonDocument(SizeOf(state));
    for (auto _ : state) {
        state.PauseTiming();
        TNC::TrimDocumentMemory();
        state.ResumeTiming();
        {
            TNC::XmlStorageA storage;
            benchmark::DoNotOptimize(storage.LoadBufferJson(json.c_str(), int(json.size()), 0));
            state.PauseTiming();  // the free is not the load's
        }
        state.ResumeTiming();
    }
    SetBytes(state, json);
}

void RawJson(benchmark::State& state)
{
    const std::string& json = JsonDocument(SizeOf(state));
    Timed(state, json, [&] {
        cJSON* parsed = cJSON_ParseWithLength(json.c_str(), json.size());
        benchmark::DoNotOptimize(parsed);
        cJSON_Delete(parsed);
    });
}

// The process's resident size in MB, from the kernel's status file.
double ResidentMB()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024;
        }
    return 0;
}

// The resident size after a JSON document is loaded and after it is freed again: freeing gives
// the memory of its nodes back to the system.
void JsonResident(benchmark::State& state)
{
    const std::string& json = JsonDocument(SizeOf(state));
    double loaded = 0, freed = 0;
    const double before = ResidentMB();
    for (auto _ : state) {
        {
            TNC::XmlStorageA storage;
            benchmark::DoNotOptimize(storage.LoadBufferJson(json.c_str(), int(json.size()), 0));
            loaded = ResidentMB();
            // The free gives memory back when no trim ran in the last two seconds.
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(2100));
            state.ResumeTiming();
        }
        freed = ResidentMB();
    }
    state.counters["rss_before_MB"] = before;
    state.counters["rss_loaded_MB"] = loaded;
    state.counters["rss_freed_MB"] = freed;
    SetBytes(state, json);
}

void XmlSizes(benchmark::internal::Benchmark* b) { b->Arg(100)->Arg(1024)->Arg(8192)->Unit(benchmark::kMillisecond); }
void JsonSizes(benchmark::internal::Benchmark* b) { b->Arg(64)->Arg(512)->Arg(5120)->Unit(benchmark::kMillisecond); }

BENCHMARK(XmlStorageA)->Apply(XmlSizes);
BENCHMARK(XmlStorageW)->Apply(XmlSizes);
BENCHMARK(RawXml)->Apply(XmlSizes);
BENCHMARK(JsonTypedA)->Apply(JsonSizes);
BENCHMARK(JsonAttributesA)->Apply(JsonSizes);
BENCHMARK(JsonTypedW)->Apply(JsonSizes);
BENCHMARK(JsonAttributesW)->Apply(JsonSizes);
BENCHMARK(RawJson)->Apply(JsonSizes);
BENCHMARK(JsonTypedAfterTrim)->Apply(JsonSizes);
BENCHMARK(JsonResident)->Arg(5120)->Iterations(3)->Unit(benchmark::kMillisecond);

TNC_BENCH_RATIO(XmlStorageA, RawXml);
TNC_BENCH_RATIO(XmlStorageW, RawXml);
TNC_BENCH_RATIO(JsonTypedA, RawJson);
TNC_BENCH_RATIO(JsonTypedAfterTrim, JsonTypedA);
TNC_BENCH_RATIO(JsonAttributesA, RawJson);
TNC_BENCH_RATIO(JsonTypedW, RawJson);
TNC_BENCH_RATIO(JsonAttributesW, RawJson);

}  // namespace

TNC_BENCH_RATIO_MAIN()
