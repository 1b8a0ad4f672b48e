// A cut-scene sequence stored as a data asset:
//
//   {"type": "SequenceAsset", "fields": {"duration": 6, "tracks": [{"name": "Hero", "clips": [...]}]}}
//
// A duration of 0 (or none given) lasts until the last clip ends.
#pragma once

#include <vector>

#include "platform/content/DataAsset.h"
#include "platform/kits/sequencer/SequenceTrack.h"

namespace deadeye {

class SequenceAsset : public DataAsset {
public:
    float duration = 0.f;  // seconds
    std::vector<SequenceTrack> tracks;

    float length() const;

    static void Reflect(Reflector<SequenceAsset>& r);
};

}  // namespace deadeye
