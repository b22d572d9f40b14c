#pragma once
// The text a sensor sends on its own to a connection that asks nothing (its online output):
// a request-shaped frame "O00" from the station with the data ",NNNNNN,OK,", NNNNNN counting
// the frames of the connection from 1.
#include <string>

std::string SimOnlineFrame(int station, long number);
