#pragma once
// While one lives, this process can start no thread: thread creation fails
// as a limit on processes or tasks makes it fail. For the Linux test programs
// that link refused_threads_posix.cpp, which stands in for pthread_create.

class TRefusedThreads {
public:
    TRefusedThreads();
    ~TRefusedThreads();
    TRefusedThreads(const TRefusedThreads&) = delete;
    TRefusedThreads& operator=(const TRefusedThreads&) = delete;
};
