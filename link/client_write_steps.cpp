// The setting-data and image writes: the files the loader placed in temp/param/ and
// temp/image/, sent in the frame shapes the sensor takes.
#include "link/client_worker.h"

int CClientWorker::WriteParameters()
{
    PostWriteError(TE_WRITE_REQUEST); // not built yet
    return -1;
}

int CClientWorker::WriteImages()
{
    PostWriteError(TE_WRITE_REQUEST); // not built yet
    return -1;
}
