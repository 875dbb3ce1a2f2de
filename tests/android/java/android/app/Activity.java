// Stand-in of the current activity: its user-interface thread ("ui") runs posted tasks in order.
package android.app;

import android.content.Context;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

public class Activity extends Context {
    private final Context application = new Context("application");
    private final ExecutorService ui = Executors.newSingleThreadExecutor(r -> {
        Thread t = new Thread(r, "ui");
        t.setDaemon(true);
        return t;
    });

    public Activity() {
        super("activity");
    }

    public Context getApplicationContext() {
        return application;
    }

    public void runOnUiThread(Runnable task) {
        ui.execute(task);
    }

    // Waits until every task posted so far has run (for the test).
    public void drainUiThread() throws Exception {
        ui.submit(() -> {}).get(5, TimeUnit.SECONDS);
    }
}
