#include "Runtime/Player/PlayerSeams.h"

PlayerSeams& GetPlayerSeams() {
    static PlayerSeams s_Seams;
    return s_Seams;
}
