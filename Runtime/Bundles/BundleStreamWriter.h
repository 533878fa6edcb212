#pragma once
// Our own writer of bundle streams, for tools and tests: the decoded data (directory and file
// bytes), then a header with a level table and an LZMA or stored body.

#include <cstdint>
#include <string>
#include <vector>

struct BundleStreamFile {
    std::string name;
    std::vector<uint8_t> data;
};

struct BundleStreamOptions {
    bool compressed = true;
    uint32_t streamVersion = 3;
    std::string infoText1 = "3.x.x";
    std::string infoText2 = "3.5.7f6";
    // Cumulative file counts that end each level; empty means one level holding every file.
    std::vector<uint32_t> levelFileEnds;
    // Leading levels that make the stream ready; -1 means all levels.
    int levelsBeforeReady = -1;
    int lzmaLevel = 5;
    uint32_t dictionarySize = 1u << 23;
    // Extra header bytes before the payload (writers may pad the header).
    uint32_t headerPadding = 0;
};

// Directory then file bytes, each file at the next 16-byte offset.
std::vector<uint8_t> BuildBundleDecodedData(const std::vector<BundleStreamFile>& files,
                                            std::vector<uint32_t>* fileEnds = nullptr);

// Wraps already decoded data (which may be deliberately malformed) with a header; levelDataEnds
// gives each level's decoded end. False with a message when the encoder fails.
bool WriteBundleStreamFromDecoded(const std::vector<uint8_t>& decoded, const std::vector<uint32_t>& levelDataEnds,
                                  const BundleStreamOptions& options, std::vector<uint8_t>* stream, std::string* error);

bool WriteBundleStream(const std::vector<BundleStreamFile>& files, const BundleStreamOptions& options,
                       std::vector<uint8_t>* stream, std::string* error);

// A plain LZMA-Alone encoding (5 property bytes, 8-byte size, data) of the bytes.
bool EncodeLzmaAlone(const uint8_t* data, size_t length, int level, uint32_t dictionarySize,
                     std::vector<uint8_t>* output, std::string* error);
