#pragma once

// Told of every project rate the user picks in a rate status bar (AStatus).
class AStatusListener {
public:
    virtual ~AStatusListener() = default;
    // `rate` in hertz, from 1 to 100000.
    virtual void RateChanged(double rate) = 0;
};
