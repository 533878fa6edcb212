// A bundle stream as a download delivers it: header, LZMA or stored body decoded on the stream's
// worker thread, the directory, then every file inside read through the persistent manager.
#include <cstddef>
#include <cstdint>

#include "Runtime/Bundles/FileStream.h"
#include "Runtime/Bundles/WebStream.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::StartEngineOnce();
    WebStream* stream = new WebStream(nullptr, 0, 0);
    stream->Retain();
    // Pieces of uneven size, as a network hands them over.
    size_t at = 0;
    for (size_t piece = 1; at < size; piece = piece * 3 + 7) {
        const size_t length = piece < size - at ? piece : size - at;
        stream->FeedData(data + at, length, at + length == size);
        at += length;
    }
    if (size == 0) stream->FeedData(nullptr, 0, true);
    stream->WaitForCompletion();
    if (!stream->HasFailed() && stream->IsFinished())
        if (FileStream* decoder = stream->GetDecoder())
            for (const StreamFileEntry& entry : decoder->GetEntries())
                if (entry.blocks != nullptr)
                    fuzzsupport::ReadWholeSerializedFile(entry.name, entry.blocks, uint32_t(entry.startOffset),
                                                         size_t(entry.endOffset));
    stream->Release();
    return 0;
}
