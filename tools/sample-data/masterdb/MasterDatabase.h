#pragma once
// The game's master database as the client downloads it: an SQLite database built from the master tables,
// enciphered whole with Rijndael (256-bit block and key, ECB, no padding) under the deployment's master key
// (its 32 characters are the key bytes), and named by the MD5 of the enciphered file.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sample-data/masterdb/MasterTables.h"

namespace SampleData {

// The SQLite file of the tables, in the given order: each table with its columns' types, the first column
// its primary key, the rows in order. The same tables give the same bytes. False with a message.
bool BuildMasterDatabase(const std::vector<MasterTable>& tables, std::vector<uint8_t>& file, std::string& error);

// Rijndael with a 32-byte block and the 32 bytes of key, in ECB mode without padding: the data must be a
// whole number of blocks. False for another key length or a partial block.
bool EncipherBlocks256(const std::vector<uint8_t>& plain, const std::string& key, std::vector<uint8_t>& out);
bool DecipherBlocks256(const std::vector<uint8_t>& enciphered, const std::string& key, std::vector<uint8_t>& out);

// Lower-case hexadecimal digests.
std::string Md5Hex(const std::vector<uint8_t>& bytes);
std::string Sha256Hex(const std::string& text);

}  // namespace SampleData
