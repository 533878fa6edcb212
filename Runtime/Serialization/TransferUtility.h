#pragma once
// Whole-object transfers: write an object to bytes, read it back, describe it as a type tree,
// visit its references.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Morva {
class Object;
}
class TypeTree;
class GenerateIDFunctor;
class CacheReaderBase;

// Writes the object's fields; false when the cache refused the final size.
bool WriteObjectToVector(Morva::Object& object, std::vector<uint8_t>& out, uint32_t options);
// Reads the object's fields from [position, position + size) of the cache; false when the data was
// found corrupted (reported once). endPosition receives the position the reader reached.
bool ReadObjectFromCache(Morva::Object& object, CacheReaderBase& cache, size_t position, size_t size, uint32_t options,
                         size_t* endPosition = nullptr);
bool ReadObjectFromVector(Morva::Object& object, const std::vector<uint8_t>& data, uint32_t options);
// The type tree of a live object: byte offsets within the object are filled in.
void GenerateTypeTree(Morva::Object& object, TypeTree& tree, uint32_t options);
// Visits every reference; with writeBack the functor's results replace them.
void RemapObjectReferences(Morva::Object& object, GenerateIDFunctor& functor, bool writeBack, uint32_t options);
