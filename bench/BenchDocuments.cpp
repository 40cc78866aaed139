// Loading a 5 MB XML document and a 5 MB JSON document into the document tree, beside the raw
// XML parser and the raw JSON parser reading the same bytes.
#include "function/RapidXml.h"
#include "function/XmlStorage.h"

#include <benchmark/benchmark.h>
#include <cJSON.h>

#include <memory>
#include <string>

namespace {

constexpr size_t kDocumentSize = 5 << 20;

// A layout-like document: repeated controls with a few attributes and a text each.
const std::string& XmlDocument()
{
    static const std::string text = [] {
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Window size=\"800,600\">\n";
        for (int i = 0; xml.size() < kDocumentSize; ++i)
            xml += "  <HorizontalLayout height=\"30\" padding=\"2,2,2,2\">\n    <Button name=\"button" + std::to_string(i) +
                   "\" text=\"Press &amp; hold\" width=\"80\" back-color=\"#2060C0\"/>\n    <Label text=\"label\">Item " +
                   std::to_string(i) + "</Label>\n  </HorizontalLayout>\n";
        return xml + "</Window>\n";
    }();
    return text;
}

const std::string& JsonDocument()
{
    static const std::string text = [] {
        std::string json = "{\"items\": [";
        for (int i = 0; json.size() < kDocumentSize; ++i)
            json += std::string(i ? ", " : "") + "{\"id\": \"item" + std::to_string(i) + "\", \"size\": " + std::to_string(i % 97) +
                    ".5, \"visible\": true, \"tags\": [\"a\", \"b\"]}";
        return json + "]}";
    }();
    return text;
}

void SetBytes(benchmark::State& state, const std::string& text)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void XmlStorageLoadBuffer(benchmark::State& state)
{
    const std::string& xml = XmlDocument();
    for (auto _ : state) {
        TNC::XmlStorageA storage;
        benchmark::DoNotOptimize(storage.LoadBuffer(xml.c_str(), int(xml.size()), 1));
    }
    SetBytes(state, xml);
}
BENCHMARK(XmlStorageLoadBuffer)->Unit(benchmark::kMillisecond);

void RawXmlParse(benchmark::State& state)
{
    const std::string& xml = XmlDocument();
    for (auto _ : state) {
        // The same copy the storage makes, so both parse a writable buffer.
        std::string copy = xml;
        auto document = std::make_unique<rapidxml::xml_document<char>>();
        document->parse<rapidxml::parse_no_data_nodes>(copy.data());
        benchmark::DoNotOptimize(document->first_node());
    }
    SetBytes(state, xml);
}
BENCHMARK(RawXmlParse)->Unit(benchmark::kMillisecond);

void XmlStorageLoadJsonTyped(benchmark::State& state)
{
    const std::string& json = JsonDocument();
    for (auto _ : state) {
        TNC::XmlStorageA storage;
        benchmark::DoNotOptimize(storage.LoadBufferJson(json.c_str(), int(json.size()), 0));
    }
    SetBytes(state, json);
}
BENCHMARK(XmlStorageLoadJsonTyped)->Unit(benchmark::kMillisecond);

void XmlStorageLoadJsonAttributes(benchmark::State& state)
{
    const std::string& json = JsonDocument();
    for (auto _ : state) {
        TNC::XmlStorageA storage;
        benchmark::DoNotOptimize(storage.LoadBufferJson(json.c_str(), int(json.size()), 1));
    }
    SetBytes(state, json);
}
BENCHMARK(XmlStorageLoadJsonAttributes)->Unit(benchmark::kMillisecond);

void RawJsonParse(benchmark::State& state)
{
    const std::string& json = JsonDocument();
    for (auto _ : state) {
        cJSON* parsed = cJSON_ParseWithLength(json.c_str(), json.size());
        benchmark::DoNotOptimize(parsed);
        cJSON_Delete(parsed);
    }
    SetBytes(state, json);
}
BENCHMARK(RawJsonParse)->Unit(benchmark::kMillisecond);

}  // namespace
