// WorkerThread (one background job) and Mutex over POSIX threads.
#pragma once

#include <pthread.h>

struct WorkerThread;
// The job run on the new thread, given the worker itself.
using WorkerJob = void (*)(WorkerThread *worker);

struct WorkerThread {
    pthread_t thread; // valid while has_thread is set
    bool has_thread;  // set from the start until the thread is joined
    WorkerJob job;
    void *user_data;        // for the job
    pthread_mutex_t mutex;  // guards thread and has_thread
    pthread_cond_t started; // signalled once the thread recorded itself
};

// A new worker for job; null when the mutex or condition cannot be made.
WorkerThread *worker_new(WorkerJob job, void *user_data);
// Starts the thread; false when one already runs (not yet joined) or it
// cannot be created. On success the thread field is set on return.
bool worker_start(WorkerThread *worker);
// Joins the thread if there is one and clears the field; true when there was
// none.
bool worker_join(WorkerThread *worker);
// Frees the worker (the thread must have been joined); null is allowed.
void worker_free(WorkerThread *worker);

// An owned, heap-allocated mutex with default attributes.
struct Mutex {
    pthread_mutex_t m;
};

// A new mutex, or null.
Mutex *mutex_new();
// Each of these does nothing for null.
void mutex_free(Mutex *m);
void mutex_lock(Mutex *m);
void mutex_unlock(Mutex *m);
