// One day's prize of a daily-reward run, as designers enter it.
#pragma once

#include <cstdint>
#include <string>

namespace deadeye {

template <class T> class Reflector;

struct Reward {
    std::string unit;         // what is given, as shown to the player ("Coins", a rifle's name)
    std::int32_t reward = 0;  // the amount; below 1 for prizes that are not a quantity
    std::string sprite;       // tile and prize picture

    static void Reflect(Reflector<Reward>& r);
};

}  // namespace deadeye
