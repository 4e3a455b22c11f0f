/*
 * Runs one job on a POSIX thread and wraps a plain mutex. Starting is a handshake: the starter
 * holds the worker's mutex while it creates the thread, then waits until the thread has recorded
 * itself. The record stays until the join, even when the job has ended, so a worker must be joined
 * before it can start again or be freed.
 */
#include "toolkit/base/thread.h"

namespace {

void *worker_main(void *arg)
{
    auto *w = static_cast<WorkerThread *>(arg);
    // Blocks until worker_start waits on the condition, which releases the mutex.
    pthread_mutex_lock(&w->mutex);
    w->thread = pthread_self();
    w->has_thread = true;
    pthread_mutex_unlock(&w->mutex);
    pthread_cond_signal(&w->started);
    if (w->job)
        w->job(w);
    return nullptr;
}

} // namespace

WorkerThread *worker_new(WorkerJob job, void *user_data)
{
    auto *w = new WorkerThread {};
    w->job = job;
    w->user_data = user_data;
    if (pthread_mutex_init(&w->mutex, nullptr) != 0) {
        delete w;
        return nullptr;
    }
    if (pthread_cond_init(&w->started, nullptr) != 0) {
        // Undoes just what was set up before the failure.
        pthread_mutex_destroy(&w->mutex);
        delete w;
        return nullptr;
    }
    return w;
}

bool worker_start(WorkerThread *w)
{
    if (!w)
        return false;
    pthread_mutex_lock(&w->mutex);
    if (w->has_thread) {
        pthread_mutex_unlock(&w->mutex);
        return false;
    }
    pthread_t tid;
    if (pthread_create(&tid, nullptr, worker_main, w) != 0) {
        pthread_mutex_unlock(&w->mutex);
        return false;
    }
    // The loop is needed because a condition wait may wake without a signal.
    while (!w->has_thread)
        pthread_cond_wait(&w->started, &w->mutex);
    pthread_mutex_unlock(&w->mutex);
    return true;
}

bool worker_join(WorkerThread *w)
{
    if (!w)
        return true;
    pthread_mutex_lock(&w->mutex);
    bool has = w->has_thread;
    pthread_t tid = w->thread;
    // Unlocked before the join, which can last as long as the job, so that others asking for the
    // mutex are not held up.
    pthread_mutex_unlock(&w->mutex);
    if (!has)
        return true;
    bool ok = pthread_join(tid, nullptr) == 0;
    pthread_mutex_lock(&w->mutex);
    w->has_thread = false;
    pthread_mutex_unlock(&w->mutex);
    return ok;
}

void worker_free(WorkerThread *w)
{
    if (!w)
        return;
    pthread_cond_destroy(&w->started);
    pthread_mutex_destroy(&w->mutex);
    delete w;
}

Mutex *mutex_new()
{
    auto *m = new Mutex {};
    if (pthread_mutex_init(&m->m, nullptr) != 0) {
        delete m;
        return nullptr;
    }
    return m;
}

void mutex_free(Mutex *m)
{
    if (!m)
        return;
    pthread_mutex_destroy(&m->m);
    delete m;
}

// The mutex has default attributes, so a thread must not lock it again while holding it.
void mutex_lock(Mutex *m)
{
    if (m)
        pthread_mutex_lock(&m->m);
}

void mutex_unlock(Mutex *m)
{
    if (m)
        pthread_mutex_unlock(&m->m);
}
